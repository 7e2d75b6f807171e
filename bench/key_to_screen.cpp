// Key to screen: how long from a key pressed (an XTest key event, as the X
// server gets it from a keyboard) to the first changed pixel of a window,
// read back from the X server.
//
//   key_to_screen WINDOW_ID X Y W H PRESSES
//
// Watches the rectangle X, Y, W x H of the window, which only the key changes
// (the title's mode marker; the whole of a plain program's window), presses
// Space PRESSES times at moments spread over the frame, and prints each
// latency in microseconds, one a line.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Area {
    int x, y, w, h;
};

// The rectangle's pixels as the X server holds them now.
bool read_area(Display* display, Window window, const Area& area, std::vector<unsigned char>& pixels) {
    XImage* image = XGetImage(display, window, area.x, area.y, area.w, area.h, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const size_t row = static_cast<size_t>(area.w) * 4;
    pixels.resize(row * area.h);
    for (int y = 0; y < area.h; ++y) {
        for (int x = 0; x < area.w; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            std::memcpy(&pixels[y * row + x * 4], &pixel, 4);
        }
    }
    XDestroyImage(image);
    return true;
}

void key(Display* display, KeyCode code, bool down) {
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: key_to_screen WINDOW_ID X Y W H PRESSES\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (display == nullptr || !XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        std::fprintf(stderr, "key_to_screen: no X display with the XTEST extension\n");
        return 1;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const Area area{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
    const int presses = std::atoi(argv[6]);
    const KeyCode space = XKeysymToKeycode(display, XK_space);
    // The keys go where the focus is: on the window, whatever the pointer does.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);

    std::mt19937 random(98);
    std::uniform_int_distribution<int> phase_us(0, 16'667);
    std::vector<unsigned char> before, now;
    for (int i = 0; i < presses; ++i) {
        // Settle: whatever the last press changed has been shown by now.
        std::this_thread::sleep_for(std::chrono::milliseconds(100) + std::chrono::microseconds(phase_us(random)));
        if (!read_area(display, window, area, before)) {
            std::fprintf(stderr, "key_to_screen: cannot read the window\n");
            return 1;
        }
        const auto pressed = Clock::now();
        key(display, space, true);
        bool changed = false;
        while (!changed && Clock::now() - pressed < std::chrono::seconds(2)) {
            if (!read_area(display, window, area, now)) return 1;
            changed = now != before;
        }
        const auto seen = Clock::now();
        key(display, space, false);
        if (!changed) {
            std::fprintf(stderr, "key_to_screen: press %d changed nothing in 2 s\n", i + 1);
            return 1;
        }
        std::printf("%lld\n", static_cast<long long>(
                                  std::chrono::duration_cast<std::chrono::microseconds>(seen - pressed).count()));
    }
    XCloseDisplay(display);
    return 0;
}
