// The host a player uses: a window on SDL2 that runs the game's core at a
// steady pace, and the PC keyboard and any gamepad as a PC-98 keyboard,
// with the player's own keys.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backends/window/video.hpp"
#include "core/game_core.hpp"
#include "hostkeys/key_binding.hpp"
#include "machine/stamp.hpp"

namespace platform {

struct WindowSettings {
    VideoSettings video;
    double fps = 60.0;                 // frames a second
    bool stats = false;                // pace summary on stderr at exit
    std::vector<KeyBinding> bindings;  // the player's keys and pad buttons, in order given
    bool pause_on_focus_loss = false;  // the game pauses while another window has the keyboard
    int run_ahead = 0;                 // frames shown ahead of the game's own
};

class WindowHost {
public:
    virtual ~WindowHost() = default;
    // Runs `core` until the run ends, the window is closed or `frames`
    // frames have run; returns the exit status. With a `script` the window
    // shows the scripted play at its pace and leaves the live keys and pads
    // out of the game; its own keys (F1, Pause, F11, F12, Alt+Return) and
    // closing it still work. While its help is up or it is paused, no frame
    // runs.
    virtual int run(GameCore& core, const std::vector<ScriptedEvent>* script, uint64_t frames) = 0;
    // What the program says of the run beside the game's picture (the kept
    // bests, the hits a second), in the window's title after the game's
    // name; empty: the name alone.
    virtual void caption(const char* text) = 0;
};

// Opens the window; null, with the reason, when it cannot be opened.
std::unique_ptr<WindowHost> open_window(const WindowSettings& settings, std::string& error);

}  // namespace platform
