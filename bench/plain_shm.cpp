// The plainest Wayland client that shows what a title frame changes, for
// figures.sh to weigh the game against: an xdg-shell window of the size the
// compositor gives it, in shared memory (wl_shm), three buffers, at 60 frames a second each frame the
// next frame's bands from BANDS filled and damaged, committed, and a sleep to
// the next deadline. Prints its CPU a frame at the end.
//
//   plain_shm BANDS FRAMES
#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "xdg-shell-client-protocol.h"

namespace {

// Integer division truncates this to 16,666,666 ns, so 60 periods fall 40 ns short of a second.
constexpr long kPeriodNs = 1'000'000'000L / 60;

// A rectangle to fill, in buffer pixels from the top left corner, with the fields in the order
// they stand in the file.
struct Band {
    int x, y, w, h;
};

// One third of the shared mapping and the wl_buffer that shows it. It is busy from its commit
// until the compositor's release event, and must not be drawn into meanwhile.
struct Buffer {
    wl_buffer* buffer = nullptr;
    uint32_t* pixels = nullptr;
    bool busy = false;
};

// What the listeners report to main. Its address is their data pointer, so it has to outlive the
// last dispatch.
struct Client {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wm_base = nullptr;
    bool configured = false;
    // The size the compositor gives the window (sway's tiling gives it the
    // whole output), else the picture's own at scale 2.
    int width = 1280, height = 800;
};

const wl_registry_listener kRegistry{
    [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
        auto* c = static_cast<Client*>(data);
        // Version 4 is the first whose surfaces know wl_surface_damage_buffer, which the frame
        // loop uses. An older compositor leaves the pointer null, and main stops there.
        if (std::strcmp(interface, wl_compositor_interface.name) == 0 && version >= 4) {
            c->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
        } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
            c->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
            c->wm_base = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        }
    },
    [](void*, wl_registry*, uint32_t) {},
};
// A client that leaves pings unanswered may be treated as hung.
const xdg_wm_base_listener kWmBase{[](void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }};
// The configure must be acknowledged before the first buffer is committed; main waits for the flag
// set here.
const xdg_surface_listener kXdgSurface{[](void* data, xdg_surface* surface, uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    static_cast<Client*>(data)->configured = true;
}};
const xdg_toplevel_listener kToplevel{
    [](void* data, xdg_toplevel*, int32_t w, int32_t h, wl_array*) {
        auto* c = static_cast<Client*>(data);
        // A zero size leaves the choice to the client, so the default 1280 x 800 stays.
        if (w > 0 && h > 0) c->width = w, c->height = h;
    },
    [](void*, xdg_toplevel*) {},
    [](void*, xdg_toplevel*, int32_t, int32_t) {},
    [](void*, xdg_toplevel*, wl_array*) {},
};
// The compositor has finished reading this buffer, so the frame loop may pick it again.
const wl_buffer_listener kBuffer{[](void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }};

// Frames of bands, one line each.
std::vector<std::vector<Band>> read_bands(const char* path) {
    std::vector<std::vector<Band>> frames;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // Even a line without a readable band counts as a frame: it stays empty, and its turn
        // passes with nothing drawn or committed.
        std::vector<Band>& bands = frames.emplace_back();
        std::istringstream words(line);
        std::string word;
        Band b{};
        while (words >> word) {
            // Only a word with all four numbers is kept, as "0,700,1280,16"; others are passed
            // over.
            if (std::sscanf(word.c_str(), "%d,%d,%d,%d", &b.x, &b.y, &b.w, &b.h) == 4) bands.push_back(b);
        }
    }
    return frames;
}

// Takes in what the compositor sent, without waiting.
void take_events(wl_display* display) {
    while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
    // Requests still queued go out before the socket is polled.
    wl_display_flush(display);
    pollfd fd{wl_display_get_fd(display), POLLIN, 0};
    // The zero timeout makes this a mere look. A prepared read has to end in either a read or a
    // cancel.
    if (poll(&fd, 1, 0) > 0) {
        wl_display_read_events(display);
    } else {
        wl_display_cancel_read(display);
    }
    // Runs the listeners for what was just read, so buffers released by now are free for the
    // coming frame.
    wl_display_dispatch_pending(display);
}

// User and system time of the whole process so far, in milliseconds.
double cpu_ms() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: plain_shm BANDS FRAMES\n");
        return 2;
    }
    const std::vector<std::vector<Band>> frames = read_bands(argv[1]);
    const long count = std::atol(argv[2]);
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr || frames.empty()) {
        std::fprintf(stderr, "plain_shm: no Wayland display, or no bands\n");
        return 1;
    }
    Client c;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, &c);
    // Waits until the registry has announced its globals, so the pointers can be checked next.
    wl_display_roundtrip(display);
    if (c.compositor == nullptr || c.shm == nullptr || c.wm_base == nullptr) {
        std::fprintf(stderr, "plain_shm: the compositor lacks wl_compositor 4, wl_shm or xdg_wm_base\n");
        return 1;
    }
    xdg_wm_base_add_listener(c.wm_base, &kWmBase, nullptr);
    wl_surface* surface = wl_compositor_create_surface(c.compositor);
    xdg_surface* xdg = xdg_wm_base_get_xdg_surface(c.wm_base, surface);
    xdg_surface_add_listener(xdg, &kXdgSurface, &c);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdg);
    xdg_toplevel_add_listener(toplevel, &kToplevel, &c);
    xdg_toplevel_set_title(toplevel, "plain_shm");
    // A commit without a buffer asks for the first configure; none may be attached before that
    // arrives.
    wl_surface_commit(surface);
    while (!c.configured && wl_display_dispatch(display) >= 0) {
    }

    // The size is fixed from here on: the buffers are cut to it, and later configures don't change
    // them.
    const int width = c.width, height = c.height, pitch = width * 4;
    std::array<Buffer, 3> buffers;
    // At 1280 x 800 this is 5,120 x 800 = 4,096,000 bytes, and the three buffers take 12,288,000.
    const size_t one = static_cast<size_t>(pitch) * height;
    const int fd = memfd_create("plain_shm", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(one * buffers.size())) != 0) return 1;
    auto* memory =
        static_cast<unsigned char*>(mmap(nullptr, one * buffers.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    if (memory == MAP_FAILED) return 1;
    wl_shm_pool* pool = wl_shm_create_pool(c.shm, fd, static_cast<int32_t>(one * buffers.size()));
    for (size_t i = 0; i < buffers.size(); ++i) {
        buffers[i].pixels = reinterpret_cast<uint32_t*>(memory + i * one);
        buffers[i].buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(i * one), width, height, pitch,
                                                      WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(buffers[i].buffer, &kBuffer, &buffers[i]);
    }
    // The buffers keep the pool's memory alive, and the mapping outlasts its descriptor, so
    // neither handle is needed any more.
    wl_shm_pool_destroy(pool);
    close(fd);

    // The first frame whole, as any window's first; then the bands.
    std::memset(memory, 0, one);
    wl_surface_attach(surface, buffers[0].buffer, 0, 0);
    wl_surface_damage_buffer(surface, 0, 0, width, height);
    wl_surface_commit(surface);
    buffers[0].busy = true;
    wl_display_flush(display);

    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    // Taken after the setup and the first whole frame, so the average covers the loop alone.
    const double cpu_at_start = cpu_ms();
    for (long frame = 0; frame < count; ++frame) {
        take_events(display);
        const std::vector<Band>& bands = frames[frame % frames.size()];
        Buffer* free_buffer = nullptr;
        for (Buffer& b : buffers) {
            // The last free buffer wins: with buffer 0 still held at the start, the first pick is
            // buffer 2.
            if (!b.busy) free_buffer = &b;
        }
        // With all three buffers held the frame is dropped rather than waited for, and still
        // counts in the average.
        if (!bands.empty() && free_buffer != nullptr) {
            // Black on even frames, white on odd ones.
            const uint32_t colour = frame % 2 ? 0xFFFFFFFFu : 0xFF000000u;
            for (const Band& band : bands) {
                // Cuts a band at the right and bottom edges: x 1200 with w 200 ends at 1280 in a
                // window that wide.
                const int right = std::min(band.x + band.w, width), bottom = std::min(band.y + band.h, height);
                for (int y = band.y; y < bottom; ++y)
                    std::fill(free_buffer->pixels + y * width + band.x, free_buffer->pixels + y * width + right,
                              colour);
            }
            wl_surface_attach(surface, free_buffer->buffer, 0, 0);
            // Damage gathers on the surface until the commit below applies it together with the
            // attached buffer.
            for (const Band& band : bands) wl_surface_damage_buffer(surface, band.x, band.y, band.w, band.h);
            wl_surface_commit(surface);
            free_buffer->busy = true;
            wl_display_flush(display);
        }
        // The deadline moves on from the previous one, not from the present time, so a late frame
        // doesn't shift those after it. One carry is enough, as the period is under a second.
        deadline.tv_nsec += kPeriodNs;
        if (deadline.tv_nsec >= 1'000'000'000L) {
            deadline.tv_nsec -= 1'000'000'000L;
            ++deadline.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
    }
    std::printf("plain_shm: CPU %.3f ms a frame over %ld frames\n", (cpu_ms() - cpu_at_start) / count, count);
    wl_display_disconnect(display);
    return 0;
}
