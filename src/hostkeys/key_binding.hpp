// The player's own keys: a host key or a pad button chosen to stand for a
// PC-98 key, or for nothing, as the command line and the settings file give
// them (--map), without any backend's headers.
#pragma once

#include <cstdint>

#include "machine/keyboard.hpp"

namespace platform {

// A PC-98 key as a host input plays it: going down sets the bit of `scan`
// and types `code`. Both kNoScan and kNoChar: a silenced input.
struct Pc98Key {
    int16_t scan = kNoScan;
    int16_t code = kNoChar;
};

// A host key (its USB HID usage, which SDL's scancodes are) or a button of
// any pad (SDL's game controller button).
struct HostInput {
    enum class Kind : uint8_t { key, pad_button };
    Kind kind = Kind::key;
    int id = 0;
};

struct KeyBinding {
    HostInput from;
    Pc98Key to;
};

}  // namespace platform
