// The player's host keys and pad buttons by name, for --map: the options
// read the names through this, and each host that takes the player's keys
// defines it with its own names (the window by SDL's, in
// src/backends/window/input_names.cpp; the page by the browser's and SDL's,
// in src/backends/web/web_input_names.cpp). The program is linked with one.
#pragma once

#include <string>
#include <string_view>

#include "hostkeys/key_binding.hpp"

namespace platform {

// The pad buttons are written pad:BUTTON.
inline constexpr std::string_view kPadPrefix = "pad:";

// Fills `input` with the host key or the pad button `name` names (any case),
// and returns ""; or returns the message naming the bad name.
std::string find_host_input(std::string_view name, HostInput& input);

}  // namespace platform
