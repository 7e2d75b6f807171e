// The player's own keys: a host key or a pad button chosen to stand for a
// PC-98 key, or for nothing. Named as SDL names them, so the command line
// and the settings file can speak of them without SDL's headers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/keyboard.hpp"

namespace platform {

// A PC-98 key as a host input plays it: going down sets the bit of `scan`
// and types `code`. Both kNoScan and kNoChar: a silenced input.
struct Pc98Key {
    int16_t scan = kNoScan;
    int16_t code = kNoChar;
};

// A host key (its SDL scancode) or a button of any pad (its SDL game
// controller button).
struct HostInput {
    enum class Kind : uint8_t { key, pad_button };
    Kind kind = Kind::key;
    int id = 0;
};

struct KeyBinding {
    HostInput from;
    Pc98Key to;
};

// The pad buttons are written pad:BUTTON.
inline constexpr std::string_view kPadPrefix = "pad:";

// A host key by SDL's key name ("Z", "Left Shift", "Keypad 1", any case), or
// pad:BUTTON by SDL's button name ("pad:a", "pad:leftshoulder"). Returns the
// message naming the bad name, empty when `input` is set.
std::string find_host_input(std::string_view name, HostInput& input);

}  // namespace platform
