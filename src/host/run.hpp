// One run of the game on a machine served by `backend`, whatever backend
// and whatever program around it.
#pragma once

#include <cstdint>

#include "machine/backend.hpp"
#include "machine/key_input.hpp"
#include "machine/trace.hpp"

namespace platform {

// Runs `game` until it ends by itself or the platform ends it (RunEnded),
// closing graphics if the game left them open. `frames`: page flips to run
// before stopping; `observer` may be null. Returns the exit status.
int run_game(Backend& backend, Trace& trace, KeyObserver* observer, uint64_t frames, void (*game)());

}  // namespace platform
