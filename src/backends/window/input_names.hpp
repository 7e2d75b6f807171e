// Host keys and pad buttons by the names SDL gives them, for --map.
#pragma once

#include <string>
#include <string_view>

#include "hostkeys/key_binding.hpp"

namespace platform {

// The pad buttons are written pad:BUTTON.
inline constexpr std::string_view kPadPrefix = "pad:";

// A host key by SDL's key name ("Z", "Left Shift", "Keypad 1", any case), or
// pad:BUTTON by SDL's button name ("pad:a", "pad:leftshoulder"). Returns the
// message naming the bad name, empty when `input` is set.
std::string find_host_input(std::string_view name, HostInput& input);

}  // namespace platform
