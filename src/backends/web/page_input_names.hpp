// The page's host keys and pad buttons by name, for --map (map= in the page's
// address): a key by the browser's name (KeyboardEvent.code: KeyZ, Numpad1,
// Space) or by the window's (SDL's: Z, Keypad 1, Space); a button as
// pad:NAME by the window's names (a b x y back start leftshoulder ...), which
// the page knows by their place in the standard gamepad.
#pragma once

#include <string>
#include <string_view>

#include "hostkeys/key_binding.hpp"

namespace platform {

// Fills `input` (a key by its USB HID usage, a button by its number in the
// standard gamepad) and returns "", or returns what is wrong with `name`.
std::string find_host_input(std::string_view name, HostInput& input);

}  // namespace platform
