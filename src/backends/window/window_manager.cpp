/*
 * Tells whether an X11 desktop has a window manager by looking for the property one leaves on the
 * root window.
 */
#include "backends/window/window_manager.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {

bool has_window_manager(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // A failed query, or any display system but X11, counts as managed.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* value = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &items, &left, &value);
    // An absent property also returns Success, with type None, so the status alone proves nothing.
    const bool named = status == Success && type == XA_WINDOW && items == 1;
    if (value != nullptr) XFree(value);
    return named;
}

}  // namespace platform
