#include "platform/window/video.hpp"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/palette.hpp"
#include "platform/window/layout.hpp"

namespace platform {

namespace {

constexpr const char* kWindowTitle = "renda98";

constexpr uint32_t argb(Rgb c) {
    return 0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
}

// The eight pixels of every byte of a page, leftmost from the high bit.
constexpr std::array<std::array<uint32_t, 8>, 256> make_byte_pixels() {
    std::array<std::array<uint32_t, 8>, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        for (int i = 0; i < 8; ++i) table[byte][i] = (byte >> (7 - i)) & 1 ? argb(kInk) : argb(kBackground);
    }
    return table;
}

constexpr auto kBytePixels = make_byte_pixels();

// Whether the renderer's GL draws on the CPU: Mesa's llvmpipe or softpipe,
// as on a virtual X screen, in a VM or over remote X.
bool gl_on_cpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = get_string ? reinterpret_cast<const char*>(get_string(kGlRenderer)) : nullptr;
    return name != nullptr && (std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr);
}

// The renderer SDL picks first, unless the player named one: one scaled copy
// a frame costs a GL on the CPU about five times what SDL's own software
// renderer costs, so that one takes over there.
SDL_Renderer* make_renderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr || SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr || !gl_on_cpu(renderer)) {
        return renderer;
    }
    SDL_DestroyRenderer(renderer);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

std::unique_ptr<Video> Video::open(const VideoSettings& settings, std::string& error) {
    // SDL turns SIGINT and SIGTERM into a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    std::unique_ptr<Video> video(new Video(settings.aspect_4_3));

    int scale = settings.scale;
    if (scale == 0) {
        SDL_Rect desktop;
        scale = SDL_GetDisplayUsableBounds(0, &desktop) == 0
                    ? opening_scale(desktop.w, desktop.h, settings.aspect_4_3)
                    : 1;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    video->window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      picture_width() * scale, picture_height(settings.aspect_4_3) * scale, flags);
    if (video->window_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(video->window_, picture_width() / 2, picture_height(settings.aspect_4_3) / 2);
    if (settings.fullscreen) SDL_ShowCursor(SDL_DISABLE);
    // Characters come from the key presses themselves: no text input, no IME.
    SDL_StopTextInput();

    video->renderer_ = make_renderer(video->window_);
    if (video->renderer_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    video->texture_ = SDL_CreateTexture(video->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        kScreenWidth, kScreenHeight);
    if (video->texture_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetTextureScaleMode(video->texture_, SDL_ScaleModeNearest);
    return video;
}

Video::~Video() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void Video::draw(const Page& page) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
        for (int py = 0; py < kScreenHeight; ++py) {
            auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + py * pitch);
            const uint8_t* row = page.row(py);
            for (int b = 0; b < kRowBytes; ++b, out += 8) std::memcpy(out, kBytePixels[row[b]].data(), 8 * 4);
        }
        SDL_UnlockTexture(texture_);
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const PixelRect r = picture_rect(w, h, aspect_4_3_);
    const SDL_Rect dest{r.x, r.y, r.w, r.h};
    SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, 0xFF);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
}

void Video::present() { SDL_RenderPresent(renderer_); }

void Video::toggle_fullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(fullscreen ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace platform
