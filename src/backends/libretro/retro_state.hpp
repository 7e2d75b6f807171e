// The core's save states as a libretro frontend keeps them: one buffer size
// for the whole run, whatever it has played, the state's own bytes first
// and zeros after them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "core/game_core.hpp"
#include "core/state_file.hpp"

namespace platform::retro_state {

inline constexpr size_t kBytes = state_file::kMaxBytes;

// False when the buffer is too small or the run is past what a state keeps.
bool save(GameCore& game, void* data, size_t size);
// False, the run left as it is and `refused` told why, for a state that is
// not one.
bool load(GameCore& game, const void* data, size_t size, const std::function<void(const std::string&)>& refused);

}  // namespace platform::retro_state
