/*
 * Adds a fixed aspect ratio to the size hints an X11 window already has and writes them back;
 * other subsystems are left alone.
 */
#include "backends/window/window_shape.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform {

void keep_window_shape(SDL_Window* window, int width, int height) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling the struct, so it comes first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    XSizeHints* hints = XAllocSizeHints();
    if (hints == nullptr) return;
    long given = 0;
    // The hints SDL set (the smallest size) stay as they are.
    XGetWMNormalHints(display, info.info.x11.window, hints, &given);
    hints->flags |= PAspect;
    // Equal limits allow one ratio: 640 and 400 give 640/400 for both.
    hints->min_aspect.x = hints->max_aspect.x = width;
    hints->min_aspect.y = hints->max_aspect.y = height;
    XSetWMNormalHints(display, info.info.x11.window, hints);
    XFree(hints);
    // Xlib buffers requests; this sends them now.
    XFlush(display);
}

}  // namespace platform
