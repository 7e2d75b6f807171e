// The window's desktop on Windows: there is always one, SDL's "windows"
// driver draws on it, and its window manager makes a window fullscreen.
// No Wayland there, and no X11 size hints.
#include <SDL.h>

#include <cstdlib>

#include "backends/window/display.hpp"
#include "backends/window/wayland_pixels.hpp"
#include "backends/window/window_manager.hpp"
#include "backends/window/window_shape.hpp"

namespace platform {

DisplayEnvironment DisplayEnvironment::current() { return {std::getenv("SDL_VIDEODRIVER")}; }

std::string display_drivers(const DisplayEnvironment& env) { return env.driver_named() ? env.video_driver : "windows"; }

std::string no_display_reason(const DisplayEnvironment&) { return SDL_GetError(); }

bool has_window_manager(SDL_Window*) { return true; }

// Windows has no size hint for a window's shape: the picture keeps its
// shape inside whatever size the player gives the window.
void keep_window_shape(SDL_Window*, int, int) {}

std::unique_ptr<WaylandPixels> WaylandPixels::attach(SDL_Window*) { return nullptr; }

WaylandPixels::~WaylandPixels() = default;

WaylandPixels::Buffer* WaylandPixels::next(int, int, int) { return nullptr; }

void WaylandPixels::show(Buffer&, const std::vector<SDL_Rect>&, bool) {}

}  // namespace platform
