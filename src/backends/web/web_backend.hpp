// The backend of the browser page: the page shown on a canvas at the game's
// pace, one display frame at a time, and the keys of the page (keyboard and
// touch buttons) as PC-98 keys. The page's side is page.js.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "backends/hostkeys/key_binding.hpp"
#include "machine/backend.hpp"
#include "machine/stamp.hpp"

namespace platform {

// With a `script` the page shows the scripted play at its pace and leaves the
// live keys out of the game. `bindings`: the player's keys and pad buttons
// (map=), later ones winning, as the window's --map.
std::unique_ptr<Backend> make_web_backend(double fps, std::optional<std::vector<ScriptedEvent>> script,
                                          const std::vector<KeyBinding>& bindings);

}  // namespace platform
