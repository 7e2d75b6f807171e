#include "backends/window/wayland_pixels.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <climits>
#include <cstring>

namespace platform {

namespace {

constexpr wl_registry_listener kRegistryListener{
    [](void* self, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
        if (std::strcmp(interface, wl_shm_interface.name) == 0) {
            *static_cast<wl_shm**>(self) = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        }
        (void)version;
    },
    [](void*, wl_registry*, uint32_t) {},
};

constexpr wl_buffer_listener kBufferListener{
    [](void* buffer, wl_buffer*) { static_cast<WaylandPixels::Buffer*>(buffer)->busy = false; },
};

}  // namespace

std::unique_ptr<WaylandPixels> WaylandPixels::attach(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
    std::unique_ptr<WaylandPixels> pixels(new WaylandPixels);
    pixels->display_ = info.info.wl.display;
    pixels->surface_ = info.info.wl.surface;
    pixels->queue_ = wl_display_create_queue(pixels->display_);
    if (pixels->queue_ == nullptr) return nullptr;
    // The registry, and everything made from it, answers on this queue.
    auto* display = static_cast<wl_display*>(wl_proxy_create_wrapper(pixels->display_));
    if (display == nullptr) return nullptr;
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display), pixels->queue_);
    pixels->registry_ = wl_display_get_registry(display);
    wl_proxy_wrapper_destroy(display);
    if (pixels->registry_ == nullptr) return nullptr;
    wl_registry_add_listener(pixels->registry_, &kRegistryListener, &pixels->shm_);
    if (wl_display_roundtrip_queue(pixels->display_, pixels->queue_) < 0 || pixels->shm_ == nullptr) return nullptr;
    return pixels;
}

WaylandPixels::~WaylandPixels() {
    free_buffers();
    if (shm_ != nullptr) wl_shm_destroy(shm_);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    if (queue_ != nullptr) {
        wl_display_flush(display_);
        wl_event_queue_destroy(queue_);
    }
}

void WaylandPixels::free_buffers() {
    for (Buffer& b : buffers_) {
        if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
        if (b.pixels != nullptr) SDL_FreeSurface(b.pixels);
        b = Buffer{};
    }
    if (memory_ != nullptr) munmap(memory_, memory_bytes_);
    memory_ = nullptr;
    memory_bytes_ = 0;
    width_ = height_ = 0;
}

// The three buffers side by side in one piece of shared memory.
bool WaylandPixels::make_buffers(int w, int h) {
    free_buffers();
    const int pitch = w * 4;
    const size_t one = static_cast<size_t>(pitch) * h;
    const size_t bytes = one * buffers_.size();
    const int fd = memfd_create("renda98-window", MFD_CLOEXEC);
    if (fd < 0) return false;
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0 || bytes > INT_MAX) {
        close(fd);
        return false;
    }
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(bytes));
    close(fd);
    memory_ = memory;
    memory_bytes_ = bytes;
    width_ = w;
    height_ = h;
    for (size_t i = 0; i < buffers_.size(); ++i) {
        Buffer& b = buffers_[i];
        b.buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(i * one), w, h, pitch, WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(b.buffer, &kBufferListener, &b);
        b.pixels = SDL_CreateRGBSurfaceWithFormatFrom(static_cast<unsigned char*>(memory) + i * one, w, h, 32, pitch,
                                                      SDL_PIXELFORMAT_RGB888);
        if (b.pixels == nullptr) {
            wl_shm_pool_destroy(pool);
            free_buffers();
            return false;
        }
    }
    // The buffers keep the memory; the pool is not needed again.
    wl_shm_pool_destroy(pool);
    return true;
}

WaylandPixels::Buffer* WaylandPixels::next(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    if ((w != width_ || h != height_) && !make_buffers(w, h)) return nullptr;
    // The releases the compositor sent, read in by SDL's last look at the
    // connection.
    wl_display_dispatch_queue_pending(display_, queue_);
    for (Buffer& b : buffers_) {
        if (!b.busy) return &b;
    }
    return nullptr;
}

void WaylandPixels::show(Buffer& buffer, const std::vector<SDL_Rect>& bands, bool whole) {
    wl_surface_attach(surface_, buffer.buffer, 0, 0);
    // Damage in the buffer's own pixels came with version 4 of the surface;
    // before it, the whole surface.
    if (whole || wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface_)) < 4) {
        wl_surface_damage(surface_, 0, 0, INT32_MAX, INT32_MAX);
    } else {
        for (const SDL_Rect& band : bands) wl_surface_damage_buffer(surface_, band.x, band.y, band.w, band.h);
    }
    wl_surface_commit(surface_);
    buffer.busy = true;
    wl_display_flush(display_);
}

}  // namespace platform
