// Which of SDL's video drivers the window may open on: an X11 or Wayland
// display that the environment names, or the driver the player names in
// SDL_VIDEODRIVER. SDL's invisible drivers ("offscreen", "dummy") only when
// named: without a display the game must stop, not run unseen.
#pragma once

#include <string>

namespace platform {

// The variables that say where a window can go; null where unset.
struct DisplayEnvironment {
    const char* video_driver = nullptr;     // SDL_VIDEODRIVER: the player's choice
    const char* x11_display = nullptr;      // DISPLAY
    const char* wayland_display = nullptr;  // WAYLAND_DISPLAY
    const char* wayland_socket = nullptr;   // WAYLAND_SOCKET: a connection handed down
    const char* runtime_dir = nullptr;      // XDG_RUNTIME_DIR: where Wayland's sockets are

    static DisplayEnvironment current();
    bool driver_named() const { return video_driver != nullptr && *video_driver != '\0'; }
};

// SDL's drivers to try, as SDL_HINT_VIDEODRIVER lists them: the ones the
// player named; else, in SDL's own order, "x11" where DISPLAY is set and
// "wayland" where a Wayland socket can be found. Empty when the environment
// names no display.
std::string display_drivers(const DisplayEnvironment& env);

// Why no window could open, when the player named no driver: one line.
std::string no_display_reason(const DisplayEnvironment& env);

}  // namespace platform
