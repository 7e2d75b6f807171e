// The backend a player uses: a window on SDL2, paced frames, and the PC
// keyboard and any gamepad as a PC-98 keyboard, with the player's own keys.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "backends/hostkeys/key_binding.hpp"
#include "backends/window/video.hpp"
#include "machine/backend.hpp"
#include "machine/stamp.hpp"

namespace platform {

// With a `script` the window shows the scripted play at its pace and leaves
// the live keys and pads out of the game; its own keys (F11, F12,
// Alt+Return) and closing it still work.
struct WindowSettings {
    VideoSettings video;
    double fps = 60.0;                 // frames a second
    bool stats = false;                // pace summary on stderr at exit
    std::vector<KeyBinding> bindings;  // the player's keys and pad buttons, in order given
};

std::unique_ptr<Backend> make_window_backend(const WindowSettings& settings,
                                             std::optional<std::vector<ScriptedEvent>> script);

}  // namespace platform
