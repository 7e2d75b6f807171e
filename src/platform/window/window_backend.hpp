// The backend a player uses: a window on SDL2, paced frames, and the PC
// keyboard as a PC-98 one.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/backend.hpp"
#include "platform/keyscript.hpp"
#include "platform/options.hpp"

namespace platform {

// With a `script` the window shows the scripted play at its pace and leaves
// the live keys out of the game; its own keys (F11, F12, Alt+Return) and
// closing it still work.
std::unique_ptr<Backend> make_window_backend(const Options& options,
                                             std::optional<std::vector<ScriptedEvent>> script);

}  // namespace platform
