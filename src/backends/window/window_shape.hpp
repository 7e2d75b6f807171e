// The window keeps the picture's shape when the player resizes it, where
// the desktop can be asked to: on X11, the aspect of the window's size
// hints, which the window manager holds a resize to.
#pragma once

struct SDL_Window;

namespace platform {

// Asks that the window's size stay `width` : `height`; nothing where the
// desktop has no way to be asked (Wayland).
void keep_window_shape(SDL_Window* window, int width, int height);

}  // namespace platform
