// A digest of what a state of the run holds apart from the scenes' own
// frames: both pages, the keyboard, the events still to come, the counts and
// the game's shared state. It is the same for the same state in any process
// and on any machine, so a state played again is known to have come out as
// it was saved.
#pragma once

#include <cstdint>

#include "game/game.hpp"
#include "machine/machine.hpp"

namespace platform {

uint64_t state_digest(const Machine::Snapshot& machine, const Globals& globals, const Scorecard& scorecard);

}  // namespace platform
