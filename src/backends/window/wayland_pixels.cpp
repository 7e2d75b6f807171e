/*
 * Gives an SDL window on Wayland pixels that the CPU can write: shared-memory buffers shown on a
 * subsurface over SDL's own surface. attach() binds the compositor's globals and makes the
 * surfaces; the buffers come with the first next(), which hands out one that is not busy. show()
 * commits that buffer and marks it busy, until the compositor's release event, dispatched in a
 * later next(), clears the mark. A new size or scale replaces all the buffers, and their old
 * contents go with them.
 */
#include "backends/window/wayland_pixels.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <climits>
#include <cstring>

namespace platform {

using WaylandGlobals = WaylandPixels::Globals;

namespace {

// Runs once for each global the compositor announces, during the roundtrip in attach(). What is
// missing or too old stays null in Globals, and attach() then gives up.
constexpr wl_registry_listener kRegistryListener{
    [](void* globals, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
        auto* g = static_cast<WaylandGlobals*>(globals);
        if (std::strcmp(interface, wl_shm_interface.name) == 0) {
            g->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        } else if (std::strcmp(interface, wl_compositor_interface.name) == 0 && version >= 4) {
            // 4: damage in the buffer's own pixels.
            g->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
        } else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0) {
            g->subcompositor =
                static_cast<wl_subcompositor*>(wl_registry_bind(registry, name, &wl_subcompositor_interface, 1));
        }
    },
    [](void*, wl_registry*, uint32_t) {},
};

constexpr wl_buffer_listener kBufferListener{
    [](void* buffer, wl_buffer*) { static_cast<WaylandPixels::Buffer*>(buffer)->busy = false; },
};

}  // namespace

// Each early return destroys the half-made object, whose destructor skips what is still null.
std::unique_ptr<WaylandPixels> WaylandPixels::attach(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version to know which layout of the struct the caller was built with, so it
    // must be set before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
    std::unique_ptr<WaylandPixels> pixels(new WaylandPixels);
    pixels->display_ = info.info.wl.display;
    pixels->window_surface_ = info.info.wl.surface;
    pixels->queue_ = wl_display_create_queue(pixels->display_);
    if (pixels->queue_ == nullptr) return nullptr;
    // The registry, and everything made from it, answers on this queue.
    auto* display = static_cast<wl_display*>(wl_proxy_create_wrapper(pixels->display_));
    if (display == nullptr) return nullptr;
    // A new proxy inherits the queue of the one it is made from. Setting the queue on a wrapper
    // leaves SDL's display proxy as it was, and no registry event can land on SDL's queue first.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display), pixels->queue_);
    pixels->registry_ = wl_display_get_registry(display);
    wl_proxy_wrapper_destroy(display);
    if (pixels->registry_ == nullptr) return nullptr;
    Globals& g = pixels->globals_;
    wl_registry_add_listener(pixels->registry_, &kRegistryListener, &g);
    // The globals are announced before the roundtrip's own reply, so once it returns the listener
    // has seen them all.
    if (wl_display_roundtrip_queue(pixels->display_, pixels->queue_) < 0 || g.shm == nullptr ||
        g.compositor == nullptr || g.subcompositor == nullptr) {
        return nullptr;
    }
    pixels->surface_ = wl_compositor_create_surface(g.compositor);
    pixels->subsurface_ = wl_subcompositor_get_subsurface(g.subcompositor, pixels->surface_, pixels->window_surface_);
    if (pixels->surface_ == nullptr || pixels->subsurface_ == nullptr) return nullptr;
    wl_subsurface_set_position(pixels->subsurface_, 0, 0);
    // In the default synchronized mode, a commit here would wait for the next commit of SDL's
    // surface.
    wl_subsurface_set_desync(pixels->subsurface_);
    return pixels;
}

// Users go before what they use: the subsurface before its surface, and the queue last, after the
// proxies attached to it. The display and the window's surface are SDL's and are left alone.
WaylandPixels::~WaylandPixels() {
    free_buffers();
    if (subsurface_ != nullptr) wl_subsurface_destroy(subsurface_);
    if (surface_ != nullptr) wl_surface_destroy(surface_);
    if (globals_.subcompositor != nullptr) wl_subcompositor_destroy(globals_.subcompositor);
    if (globals_.compositor != nullptr) wl_compositor_destroy(globals_.compositor);
    if (globals_.shm != nullptr) wl_shm_destroy(globals_.shm);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    if (queue_ != nullptr) {
        wl_display_flush(display_);
        wl_event_queue_destroy(queue_);
    }
}

// Also run on a fresh or partly filled object. The zeroed size makes the following next() build
// the buffers again, as after a failed make_buffers().
void WaylandPixels::free_buffers() {
    if (black_ != nullptr) wl_buffer_destroy(black_);
    black_ = nullptr;
    for (Buffer& b : buffers_) {
        if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
        if (b.pixels != nullptr) SDL_FreeSurface(b.pixels);
        b = Buffer{};
    }
    // The SDL surfaces were made over this memory and do not own it, so it is unmapped here, after
    // them.
    if (memory_ != nullptr) munmap(memory_, memory_bytes_);
    memory_ = nullptr;
    memory_bytes_ = 0;
    width_ = height_ = scale_ = 0;
}

// The three buffers side by side in one piece of shared memory, and after
// them the black pixels of SDL's surface.
bool WaylandPixels::make_buffers(int w, int h, int scale) {
    free_buffers();
    const int pitch = w * 4;
    // For 1280 x 800 at scale 1, the pitch is 5120 and one buffer 4096000 bytes; the three start
    // at 0, 4096000 and 8192000, and the black pixel's 4 bytes at 12288000.
    const size_t one = static_cast<size_t>(pitch) * h;
    const size_t black_bytes = static_cast<size_t>(scale) * scale * 4;
    const size_t bytes = one * buffers_.size() + black_bytes;
    // Pool sizes and offsets are signed 32-bit numbers in the protocol.
    if (bytes > INT_MAX) return false;
    const int fd = memfd_create("renda98-window", MFD_CLOEXEC);
    if (fd < 0) return false;
    void* memory = ftruncate(fd, static_cast<off_t>(bytes)) == 0
                       ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                       : MAP_FAILED;
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(globals_.shm, fd, static_cast<int32_t>(bytes));
    // The mapping and the pool each keep the memory alive without this descriptor.
    close(fd);
    memory_ = memory;
    memory_bytes_ = bytes;
    width_ = w;
    height_ = h;
    scale_ = scale;
    bool made = true;
    for (size_t i = 0; i < buffers_.size(); ++i) {
        Buffer& b = buffers_[i];
        b.buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(i * one), w, h, pitch, WL_SHM_FORMAT_XRGB8888);
        // The listener keeps the address of `b`, which holds because the object is neither copied
        // nor moved.
        wl_buffer_add_listener(b.buffer, &kBufferListener, &b);
        b.pixels = SDL_CreateRGBSurfaceWithFormatFrom(static_cast<unsigned char*>(memory) + i * one, w, h, 32, pitch,
                                                      SDL_PIXELFORMAT_RGB888);
        made = made && b.pixels != nullptr;
    }
    // The memory is all zeros: black, as the window's background is.
    black_ = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(one * buffers_.size()), scale, scale, scale * 4,
                                       WL_SHM_FORMAT_XRGB8888);
    // The buffers keep the memory; the pool is not needed again.
    wl_shm_pool_destroy(pool);
    if (!made) {
        free_buffers();
        return false;
    }
    // At scale 2, a buffer of 2560 x 1600 covers 1280 x 800 units of the window.
    wl_surface_set_buffer_scale(surface_, scale);
    black_pending_ = true;
    return true;
}

WaylandPixels::Buffer* WaylandPixels::next(int w, int h, int scale) {
    if (w <= 0 || h <= 0 || scale < 1) return nullptr;
    if ((w != width_ || h != height_ || scale != scale_) && !make_buffers(w, h, scale)) return nullptr;
    // The releases the compositor sent, read in by SDL's last look at the
    // connection.
    wl_display_dispatch_queue_pending(display_, queue_);
    for (Buffer& b : buffers_) {
        // The buffer is not marked here; show() does that once it is committed.
        if (!b.busy) return &b;
    }
    return nullptr;
}

void WaylandPixels::show(Buffer& buffer, const std::vector<SDL_Rect>& bands, bool whole) {
    wl_surface_attach(surface_, buffer.buffer, 0, 0);
    if (whole) {
        wl_surface_damage_buffer(surface_, 0, 0, width_, height_);
    } else {
        // Bands are in buffer pixels, whatever the scale, hence the compositor version 4 asked for
        // above.
        for (const SDL_Rect& band : bands) wl_surface_damage_buffer(surface_, band.x, band.y, band.w, band.h);
    }
    wl_surface_commit(surface_);
    buffer.busy = true;
    // SDL's surface's commit after the subsurface's: the compositor takes
    // the window's size from both as they stand at the window's own commit.
    if (black_pending_) {
        // Done once for each new set of buffers; scale x scale pixels make one unit of the window.
        wl_surface_attach(window_surface_, black_, 0, 0);
        wl_surface_damage_buffer(window_surface_, 0, 0, scale_, scale_);
        wl_surface_commit(window_surface_);
        black_pending_ = false;
    }
    // Requests gather in the client's own memory until flushed.
    wl_display_flush(display_);
}

}  // namespace platform
