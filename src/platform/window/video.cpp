#include "platform/window/video.hpp"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/palette.hpp"
#include "platform/texture.hpp"
#include "platform/window/layout.hpp"

namespace platform {

namespace {

constexpr const char* kWindowTitle = "renda98";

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

// Without a DRM render node there is no GPU, and any GL would draw on the
// CPU: no need to load one (Mesa's llvmpipe alone is some 50 MB) to find out.
bool has_gpu() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().starts_with("renderD")) return true;
    }
    return false;
}

SDL_Renderer* make_software_renderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The renderer SDL picks first, unless the player named one: one scaled copy
// a frame costs a GL on the CPU about five times what SDL's own software
// renderer costs, so that one takes over there.
SDL_Renderer* make_renderer(SDL_Window* window) {
    const bool player_chose = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (!player_chose && !has_gpu()) return make_software_renderer(window);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr || player_chose || !gl_on_cpu(renderer)) return renderer;
    SDL_DestroyRenderer(renderer);
    return make_software_renderer(window);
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
    // XRGB8888: the bytes page_to_argb writes, and the window's own format,
    // so the scaled copy converts nothing.
    video->texture_ = SDL_CreateTexture(video->renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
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
        page_to_argb(page, static_cast<uint32_t*>(pixels), static_cast<size_t>(pitch));
        SDL_UnlockTexture(texture_);
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const PixelRect r = picture_rect(w, h, aspect_4_3_);
    // Only the letterbox bars need painting; the picture covers the rest.
    const SDL_Rect bars[4] = {
        {0, 0, w, r.y},
        {0, r.y + r.h, w, h - (r.y + r.h)},
        {0, r.y, r.x, r.h},
        {r.x + r.w, r.y, w - (r.x + r.w), r.h},
    };
    SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, 0xFF);
    SDL_RenderFillRects(renderer_, bars, 4);
    const SDL_Rect dest{r.x, r.y, r.w, r.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
}

void Video::present() { SDL_RenderPresent(renderer_); }

void Video::toggle_fullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(fullscreen ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace platform
