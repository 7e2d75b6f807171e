// Does to a window what a window manager or a very fast typist would:
//
//   x11_poke close WINDOW_ID         ask it to close, as its close button does
//                                    (a WM_DELETE_WINDOW message)
//   x11_poke flood WINDOW_ID KEY N   send it N presses and releases of KEY (a
//                                    keysym name such as space), at once
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool close_window(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    return XSendEvent(display, window, False, NoEventMask, &event) != 0;
}

bool flood(Display* display, Window window, const char* key_name, long count) {
    const KeySym keysym = XStringToKeysym(key_name);
    if (keysym == NoSymbol) return false;
    XEvent event{};
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.subwindow = None;
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(display, keysym);
    for (long i = 0; i < count; ++i) {
        event.xkey.type = KeyPress;
        if (XSendEvent(display, window, True, KeyPressMask, &event) == 0) return false;
        event.xkey.type = KeyRelease;
        if (XSendEvent(display, window, True, KeyReleaseMask, &event) == 0) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool is_close = argc == 3 && std::strcmp(argv[1], "close") == 0;
    const bool is_flood = argc == 5 && std::strcmp(argv[1], "flood") == 0;
    if (!is_close && !is_flood) {
        std::fprintf(stderr, "usage: x11_poke close WINDOW_ID | x11_poke flood WINDOW_ID KEY N\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x11_poke: cannot open the display\n");
        return 1;
    }
    const Window window = std::strtoul(argv[2], nullptr, 0);
    const bool ok =
        is_close ? close_window(display, window) : flood(display, window, argv[3], std::strtol(argv[4], nullptr, 10));
    XSync(display, False);
    XCloseDisplay(display);
    if (!ok) std::fprintf(stderr, "x11_poke: %s failed\n", argv[1]);
    return ok ? 0 : 1;
}
