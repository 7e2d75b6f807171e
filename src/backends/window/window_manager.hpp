// Whether something on the desktop can make a window fullscreen when asked:
// on X11 that is the window manager's job, and a bare X server has none.
#pragma once

struct SDL_Window;

namespace platform {

// False only on an X server that runs no window manager (one that names
// itself on the root window, as every current one does).
bool has_window_manager(SDL_Window* window);

}  // namespace platform
