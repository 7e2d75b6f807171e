// The window's own pixels on Wayland, where SDL gives a window none (it
// draws one only through a renderer, with GL on the CPU where there is no
// GPU): buffers of shared memory (wl_shm) attached to SDL's own surface.
// SDL keeps the window as it is, its xdg-shell toplevel, its size and its
// input; these buffers are only what the surface shows.
#pragma once

#include <SDL_rect.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "machine/raster.hpp"

struct SDL_Window;
struct SDL_Surface;
struct wl_buffer;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_shm;
struct wl_surface;

namespace platform {

class WaylandPixels {
public:
    // One buffer: its pixels, as an SDL surface (XRGB8888) to write and to
    // blit into, and the page they show.
    struct Buffer {
        wl_buffer* buffer = nullptr;
        SDL_Surface* pixels = nullptr;
        bool busy = false;  // the compositor may still read it
        Page shown;
        bool shown_valid = false;
    };

    // The window's pixels where SDL has put it on Wayland; null elsewhere,
    // or where the compositor offers no shared memory.
    static std::unique_ptr<WaylandPixels> attach(SDL_Window* window);
    ~WaylandPixels();
    WaylandPixels(const WaylandPixels&) = delete;
    WaylandPixels& operator=(const WaylandPixels&) = delete;

    // A buffer of w x h pixels the compositor is not reading (made again, all
    // blank, when the size changes); null while it holds every one.
    Buffer* next(int w, int h);

    // Puts `buffer` on the surface, the compositor told to redraw these
    // bands of it, or all of it when `whole`.
    void show(Buffer& buffer, const std::vector<SDL_Rect>& bands, bool whole);

private:
    WaylandPixels() = default;
    bool make_buffers(int w, int h);
    void free_buffers();

    wl_display* display_ = nullptr;
    wl_surface* surface_ = nullptr;
    // The replies to this class's own requests (the release of its buffers)
    // wait here, apart from SDL's, until this class takes them.
    wl_event_queue* queue_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_shm* shm_ = nullptr;
    // Three: one on the screen, one the compositor may not have let go of
    // yet, one to draw into.
    std::array<Buffer, 3> buffers_;
    int width_ = 0, height_ = 0;
    void* memory_ = nullptr;
    size_t memory_bytes_ = 0;
};

}  // namespace platform
