// Does to a window what a window manager or a very fast typist would:
//
//   x11_poke close WINDOW_ID         ask it to close, as its close button does
//                                    (a WM_DELETE_WINDOW message)
//   x11_poke flood WINDOW_ID KEY N   send it N presses and releases of KEY (a
//                                    keysym name such as space), at once
//   x11_poke stream WINDOW_ID KEY S  send it presses and releases of KEY one
//                                    at a time, 20,000 a second, for S seconds:
//                                    some land between any two polls of a frame
//   x11_poke tap WINDOW_ID KEY       send it one press and release of KEY,
//                                    stamped with the time: a press never
//                                    taken for the auto-repeat of the last
//                                    release (which SDL takes a press stamped
//                                    as the release before it was for)
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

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

XEvent key_event(Display* display, Window window, KeySym keysym) {
    XEvent event{};
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.subwindow = None;
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(display, keysym);
    return event;
}

bool send_key(Display* display, Window window, XEvent& event, int type) {
    event.xkey.type = type;
    return XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event) != 0;
}

bool flood(Display* display, Window window, KeySym keysym, long count) {
    XEvent event = key_event(display, window, keysym);
    for (long i = 0; i < count; ++i) {
        if (!send_key(display, window, event, KeyPress) || !send_key(display, window, event, KeyRelease)) return false;
    }
    return true;
}

// Each event leaves for the server on its own, 50 microseconds after the
// one before, so that they reach the window spread over every moment of its
// frames rather than in a few heaps.
bool stream(Display* display, Window window, KeySym keysym, double seconds) {
    using Clock = std::chrono::steady_clock;
    XEvent event = key_event(display, window, keysym);
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
        for (int type : {KeyPress, KeyRelease}) {
            if (!send_key(display, window, event, type)) return false;
            XFlush(display);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    return true;
}

bool tap(Display* display, Window window, KeySym keysym) {
    XEvent event = key_event(display, window, keysym);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    event.xkey.time = static_cast<Time>(now.tv_sec * 1000 + now.tv_nsec / 1'000'000);
    return send_key(display, window, event, KeyPress) && send_key(display, window, event, KeyRelease);
}

}  // namespace

int main(int argc, char** argv) {
    const bool is_close = argc == 3 && std::strcmp(argv[1], "close") == 0;
    const bool is_flood = argc == 5 && std::strcmp(argv[1], "flood") == 0;
    const bool is_stream = argc == 5 && std::strcmp(argv[1], "stream") == 0;
    const bool is_tap = argc == 4 && std::strcmp(argv[1], "tap") == 0;
    if (!is_close && !is_flood && !is_stream && !is_tap) {
        std::fprintf(stderr,
                     "usage: x11_poke close WINDOW_ID | x11_poke flood|stream WINDOW_ID KEY N|SECONDS | x11_poke tap "
                     "WINDOW_ID KEY\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x11_poke: cannot open the display\n");
        return 1;
    }
    const Window window = std::strtoul(argv[2], nullptr, 0);
    bool ok = false;
    if (is_close) {
        ok = close_window(display, window);
    } else if (const KeySym keysym = XStringToKeysym(argv[3]); keysym != NoSymbol) {
        if (is_tap)
            ok = tap(display, window, keysym);
        else
            ok = is_flood ? flood(display, window, keysym, std::strtol(argv[4], nullptr, 10))
                          : stream(display, window, keysym, std::strtod(argv[4], nullptr));
    }
    XSync(display, False);
    XCloseDisplay(display);
    if (!ok) std::fprintf(stderr, "x11_poke: %s failed\n", argv[1]);
    return ok ? 0 : 1;
}
