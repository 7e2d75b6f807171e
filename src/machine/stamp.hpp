// Points of a run, and key events pinned to them: what a key script plays
// in and what a recording writes out.
#pragma once

#include <compare>
#include <cstdint>

#include "machine/keyboard.hpp"

namespace platform {

// Where in the run an event takes effect: after `flip` page flips, before
// keyboard poll `poll` of that frame.
struct Stamp {
    uint64_t flip = 0;
    uint32_t poll = 0;
    auto operator<=>(const Stamp&) const = default;
};

struct ScriptedEvent {
    Stamp at;
    KeyEvent event;
};

}  // namespace platform
