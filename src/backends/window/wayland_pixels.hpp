// The window's own pixels on Wayland, where SDL gives a window none (it
// draws one only through a renderer, with GL on the CPU where there is no
// GPU): buffers of shared memory (wl_shm) on a surface of the game's own,
// a subsurface over the whole of SDL's window. SDL keeps the window as it
// is, its xdg-shell toplevel, its size and its input.
//
// Not on SDL's surface itself: SDL 2.26 damages the whole of its surface
// after every frame the compositor shows, so that the compositor would draw
// the whole window again each frame. SDL's surface holds one black pixel
// (scale x scale of them), so its damage costs nothing, and the subsurface
// goes on the screen on its own commits (desynchronized), with only the
// bands that changed damaged.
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
struct wl_compositor;
struct wl_subcompositor;
struct wl_subsurface;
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

    // What this class binds of the compositor's.
    struct Globals {
        wl_shm* shm = nullptr;
        wl_compositor* compositor = nullptr;
        wl_subcompositor* subcompositor = nullptr;
    };

    // The window's pixels where SDL has put it on Wayland; null elsewhere,
    // or where the compositor offers no shared memory or no subsurfaces.
    static std::unique_ptr<WaylandPixels> attach(SDL_Window* window);
    ~WaylandPixels();
    WaylandPixels(const WaylandPixels&) = delete;
    WaylandPixels& operator=(const WaylandPixels&) = delete;

    // A buffer of w x h pixels the compositor is not reading (made again, all
    // blank, when the size changes), for a window of `scale` pixels a unit
    // (HiDPI); null while it holds every one.
    Buffer* next(int w, int h, int scale);

    // Puts `buffer` on the surface, the compositor told to redraw these
    // bands of it, or all of it when `whole`.
    void show(Buffer& buffer, const std::vector<SDL_Rect>& bands, bool whole);

private:
    WaylandPixels() = default;
    bool make_buffers(int w, int h, int scale);
    void free_buffers();

    wl_display* display_ = nullptr;
    wl_surface* window_surface_ = nullptr;  // SDL's
    wl_surface* surface_ = nullptr;         // this class's, over it
    wl_subsurface* subsurface_ = nullptr;
    wl_buffer* black_ = nullptr;  // what SDL's surface shows
    bool black_pending_ = false;  // made, and not yet put on SDL's surface
    // The replies to this class's own requests (the release of its buffers)
    // wait here, apart from SDL's, until this class takes them.
    wl_event_queue* queue_ = nullptr;
    wl_registry* registry_ = nullptr;
    Globals globals_;
    // Three: one on the screen, one the compositor may not have let go of
    // yet, one to draw into.
    std::array<Buffer, 3> buffers_;
    int width_ = 0, height_ = 0, scale_ = 0;
    void* memory_ = nullptr;
    size_t memory_bytes_ = 0;
};

}  // namespace platform
