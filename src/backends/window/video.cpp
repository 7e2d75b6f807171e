#include "backends/window/video.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "backends/window/display.hpp"
#include "backends/window/layout.hpp"
#include "backends/window/tall_page.hpp"
#include "backends/window/texture.hpp"
#include "backends/window/window_manager.hpp"
#include "backends/window/window_shape.hpp"
#include "machine/palette.hpp"
#include "messages/messages.hpp"
#include "messages/report.hpp"
#include "os/os.hpp"

namespace platform {

namespace {

// SDL's reason for the failure just seen; some of SDL's drivers fail
// without one.
std::string sdl_error() {
    const char* reason = SDL_GetError();
    return reason != nullptr && *reason != '\0' ? reason : tr("SDL gave no reason");
}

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

// With a GPU, the renderer SDL picks first; without one, none: the CPU writes
// the picture into the window's pixels itself, where SDL's software renderer
// would spend some nine instructions a window pixel scaling a texture (and a
// GL on the CPU five times that). A renderer the player named is used all
// the same. Null, with `failed` set, when SDL could not make one.
SDL_Renderer* make_renderer(SDL_Window* window, bool& failed) {
    const bool player_chose = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    failed = false;
    if (!player_chose && !has_gpu()) return nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    failed = renderer == nullptr;
    if (renderer == nullptr || player_chose || !gl_on_cpu(renderer)) return renderer;
    SDL_DestroyRenderer(renderer);
    return nullptr;
}

// The letterbox bars around the picture in an output of w x h.
std::array<SDL_Rect, 4> bars_around(const PixelRect& r, int w, int h) {
    return {{
        {0, 0, w, r.y},
        {0, r.y + r.h, w, h - (r.y + r.h)},
        {0, r.y, r.x, r.h},
        {r.x + r.w, r.y, w - (r.x + r.w), r.h},
    }};
}

}  // namespace

std::unique_ptr<Video> Video::open(const VideoSettings& settings, std::string& error) {
    // SDL turns SIGINT and SIGTERM into a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    const DisplayEnvironment env = DisplayEnvironment::current();
    const std::string drivers = display_drivers(env);
    if (drivers.empty()) {
        error = no_display_reason(env);
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = env.driver_named() ? sdl_error() : no_display_reason(env);
        SDL_Quit();
        return nullptr;
    }
    std::unique_ptr<Video> video(new Video(settings));

    // Never larger than the desktop, frame and all: a window partly off the
    // screen hides the picture. The largest that fits, or with a whole
    // factor asked for, the largest whole factor up to that one.
    SDL_Rect desktop;
    const bool desktop_known = SDL_GetDisplayUsableBounds(0, &desktop) == 0;
    const int pw = picture_width(), ph = picture_height(settings.aspect_4_3);
    const auto scale_within = [&](int w, int h) {
        if (!desktop_known) return settings.scale == 0 ? 1 : settings.scale;
        return std::min(settings.scale, largest_fitting_scale(w, h, settings.aspect_4_3));
    };
    const auto size_within = [&](int w, int h) {
        if (settings.scale != 0 || !desktop_known) {
            const int scale = scale_within(w, h);
            return PixelRect{0, 0, pw * scale, ph * scale};
        }
        return fitted_rect(std::max(w, pw / 2), std::max(h, ph / 2), settings.aspect_4_3);
    };
    PixelRect size = size_within(desktop.w, desktop.h);
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    video->window_ =
        SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h, flags);
    if (video->window_ == nullptr) {
        error = sdl_error();
        return nullptr;
    }
    video->window_manager_ = has_window_manager(video->window_);
    // The window manager's frame is known once the window is up (on X11 the
    // manager has said how wide it is by the time the window is mapped, in
    // an event SDL takes in at its next pump): where the picture and its
    // frame do not fit together, a smaller window does.
    SDL_PumpEvents();
    int top = 0, left = 0, bottom = 0, right = 0;
    if (desktop_known && SDL_GetWindowBordersSize(video->window_, &top, &left, &bottom, &right) == 0) {
        const PixelRect framed = size_within(desktop.w - left - right, desktop.h - top - bottom);
        if (framed.w < size.w) {
            size = framed;
            SDL_SetWindowSize(video->window_, size.w, size.h);
        }
        // Centred frame and all: SDL would centre the picture alone, and a
        // window as tall as the desktop would have its title bar off the top.
        SDL_SetWindowPosition(video->window_, desktop.x + left + (desktop.w - left - right - size.w) / 2,
                              desktop.y + top + (desktop.h - top - bottom - size.h) / 2);
    }
    if (settings.scale > size.w / pw) {
        report(formatted(tr("--scale %d does not fit the %d x %d desktop; the window opens at scale %d"),
                         settings.scale, desktop.w, desktop.h, size.w / pw));
    }
    if (settings.fullscreen) video->toggle_fullscreen();
    SDL_AddEventWatch(&Video::watch_window, video.get());
    SDL_SetWindowMinimumSize(video->window_, picture_width() / 2, picture_height(settings.aspect_4_3) / 2);
    keep_window_shape(video->window_, picture_width(), picture_height(settings.aspect_4_3));
    // Characters come from the key presses themselves: no text input, no IME.
    SDL_StopTextInput();

    // A window's own pixels are plain memory, never a texture of a GL that
    // SDL would load for them (SDL's software renderer draws into them too).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    bool failed = false;
    video->renderer_ = make_renderer(video->window_, failed);
    if (failed) {
        error = sdl_error();
        return nullptr;
    }
    if (video->renderer_ == nullptr) {
        if (SDL_GetWindowSurface(video->window_) != nullptr) return video;
        // SDL gives a Wayland window no pixels of its own: buffers of shared
        // memory are, where the compositor offers them; else only a renderer
        // can draw it, with GL on the CPU where there is no GPU.
        video->wayland_ = WaylandPixels::attach(video->window_);
        if (video->wayland_) return video;
        video->renderer_ = SDL_CreateRenderer(video->window_, -1, 0);
        if (video->renderer_ == nullptr) {
            error = sdl_error();
            return nullptr;
        }
    }
    // XRGB8888: the bytes page_to_argb writes, and the window's own format,
    // so the scaled copy converts nothing.
    video->texture_ = SDL_CreateTexture(video->renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                        kScreenWidth, kScreenHeight);
    if (video->texture_ == nullptr) {
        error = sdl_error();
        return nullptr;
    }
    SDL_SetTextureScaleMode(video->texture_, SDL_ScaleModeNearest);
    return video;
}

Video::~Video() {
    SDL_DelEventWatch(&Video::watch_window, this);
    // The buffers go before the window and the connection they belong to.
    wayland_.reset();
    if (page_pixels_ != nullptr) SDL_FreeSurface(page_pixels_);
    if (tall_texture_ != nullptr) SDL_DestroyTexture(tall_texture_);
    if (copy_texture_ != nullptr) SDL_DestroyTexture(copy_texture_);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void Video::draw(const Page& page) {
    if (renderer_ != nullptr) {
        draw_by_renderer(page);
    } else if (wayland_) {
        draw_on_wayland(page);
    } else if (SDL_Surface* window_pixels = SDL_GetWindowSurface(window_); window_pixels != nullptr) {
        draw_on_cpu(page, window_pixels, shown_, shown_valid_);
    }
}

// A renderer's frame is drawn whole each time; one that would show what is
// already on the screen is not drawn or presented at all.
void Video::draw_by_renderer(const Page& page) {
    if (shown_valid_ && page.bits == shown_.bits) return;
    shown_ = page;
    shown_valid_ = true;
    push_whole_ = true;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const PixelRect r = place(w, h);
    // Only the letterbox bars need painting; the picture covers the rest.
    const auto bars = bars_around(r, w, h);
    SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, 0xFF);
    SDL_RenderFillRects(renderer_, bars.data(), static_cast<int>(bars.size()));
    const SDL_Rect dest{r.x, r.y, r.w, r.h};
    SDL_Texture* texture = aspect_4_3_ ? tall_texture(r) : nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (texture != nullptr) {
        // The 4:3 picture at its final size, every row of one weight, copied 1:1.
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            to_tall_argb_.write(page, static_cast<uint32_t*>(pixels), static_cast<size_t>(pitch));
            SDL_UnlockTexture(texture);
        }
    } else {
        if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
            page_to_argb(page, static_cast<uint32_t*>(pixels), static_cast<size_t>(pitch));
            SDL_UnlockTexture(texture_);
        }
        // At no whole factor: the page copied at the factor above, without
        // smoothing, and that copy scaled down linearly (sharp bilinear).
        const bool whole = r.w % picture_width() == 0 && r.w / picture_width() * picture_height(aspect_4_3_) == r.h;
        texture = whole ? nullptr : copy_texture(r);
        if (texture != nullptr && SDL_SetRenderTarget(renderer_, texture) == 0) {
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
        } else {
            texture = texture_;
        }
    }
    SDL_RenderCopy(renderer_, texture, nullptr, &dest);
}

SDL_Texture* Video::copy_texture(const PixelRect& picture) {
    if (SDL_RenderTargetSupported(renderer_) != SDL_TRUE) return nullptr;
    const int w = kScreenWidth * ((picture.w + kScreenWidth - 1) / kScreenWidth);
    const int h = kScreenHeight * ((picture.h + kScreenHeight - 1) / kScreenHeight);
    if (copy_texture_ != nullptr && w == copy_w_ && h == copy_h_) return copy_texture_;
    if (copy_texture_ != nullptr) SDL_DestroyTexture(copy_texture_);
    copy_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (copy_texture_ == nullptr) return nullptr;
    SDL_SetTextureScaleMode(copy_texture_, SDL_ScaleModeLinear);
    copy_w_ = w;
    copy_h_ = h;
    return copy_texture_;
}

// A texture of the whole 4:3 picture where it is a whole factor of 640 x
// 480, made again when that size changes; null where it is not one.
SDL_Texture* Video::tall_texture(const PixelRect& picture) {
    const int factor = picture.w / picture_width();
    if (factor < 1 || picture.w != picture_width() * factor || picture.h != picture_height(true) * factor) {
        return nullptr;
    }
    if (tall_texture_ != nullptr && factor == to_tall_argb_.factor()) return tall_texture_;
    if (tall_texture_ != nullptr) SDL_DestroyTexture(tall_texture_);
    tall_texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, picture.w, picture.h);
    if (tall_texture_ == nullptr) return nullptr;
    SDL_SetTextureScaleMode(tall_texture_, SDL_ScaleModeNearest);
    to_tall_argb_ = TallPageToArgb(factor);
    return tall_texture_;
}

// The window's pixels stay as they were written until the window's size
// changes: from one frame to the next only the page rows that changed are
// written again, a third of the rows in a title frame, none in most others,
// and only the bands of the window they fill are sent to the screen.
void Video::draw_on_cpu(const Page& page, SDL_Surface* window_pixels, Page& shown, bool& shown_valid) {
    const PixelRect r = place(window_pixels->w, window_pixels->h);
    const int factor = r.w / kScreenWidth;
    const bool whole = factor >= 1 && r.w == picture_width() * factor && r.h == picture_height(aspect_4_3_) * factor;
    if (window_pixels->format->format != SDL_PIXELFORMAT_RGB888) {
        blit_scaled(page, window_pixels, r);
        shown_valid = false;
        push_whole_ = true;
        return;
    }
    const auto pitch = static_cast<size_t>(window_pixels->pitch);
    auto* picture = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(window_pixels->pixels) + r.y * pitch) + r.x;
    if (!whole) {
        draw_sharp(page, window_pixels, r, picture, shown, shown_valid);
        return;
    }
    const int shown_factor = aspect_4_3_ ? to_tall_argb_.factor() : to_argb_.factor();
    if (shown_valid && factor == shown_factor) {
        changed_rows_.clear();
        // The 4:3 picture's runs are of window rows already, the other's of
        // page rows, factor window rows each.
        if (aspect_4_3_)
            to_tall_argb_.update(page, shown, picture, pitch, changed_rows_);
        else
            to_argb_.update(page, shown, picture, pitch, changed_rows_);
        const int byte_width = 8 * factor, row_height = aspect_4_3_ ? 1 : factor;
        for (const RowSpan& rows : changed_rows_) {
            bands_.push_back({r.x + rows.first_byte * byte_width, r.y + rows.first * row_height,
                              (rows.end_byte - rows.first_byte) * byte_width, (rows.end - rows.first) * row_height});
        }
        return;
    }
    const auto bars = bars_around(r, window_pixels->w, window_pixels->h);
    SDL_FillRects(window_pixels, bars.data(), static_cast<int>(bars.size()),
                  SDL_MapRGB(window_pixels->format, kBackground.r, kBackground.g, kBackground.b));
    if (aspect_4_3_) {
        if (factor != to_tall_argb_.factor()) to_tall_argb_ = TallPageToArgb(factor);
        to_tall_argb_.write(page, picture, pitch);
    } else {
        if (factor != to_argb_.factor()) to_argb_ = ScaledPageToArgb(factor);
        to_argb_.write(page, picture, pitch);
    }
    shown = page;
    shown_valid = true;
    push_whole_ = true;
}

// The picture at no whole factor, as the whole-factor one is: only what
// changed is written again, and only its bands sent.
void Video::draw_sharp(const Page& page, SDL_Surface* window_pixels, const PixelRect& r, uint32_t* picture, Page& shown,
                       bool& shown_valid) {
    const auto pitch = static_cast<size_t>(window_pixels->pitch);
    if (shown_valid && to_sharp_argb_.width() == r.w && to_sharp_argb_.height() == r.h) {
        sharp_bands_.clear();
        to_sharp_argb_.update(page, shown, picture, pitch, sharp_bands_);
        for (const PixelRect& band : sharp_bands_) bands_.push_back({r.x + band.x, r.y + band.y, band.w, band.h});
        return;
    }
    const auto bars = bars_around(r, window_pixels->w, window_pixels->h);
    SDL_FillRects(window_pixels, bars.data(), static_cast<int>(bars.size()),
                  SDL_MapRGB(window_pixels->format, kBackground.r, kBackground.g, kBackground.b));
    // Made again only when the window's size changes.
    if (to_sharp_argb_.width() != r.w || to_sharp_argb_.height() != r.h) to_sharp_argb_ = SharpPageToArgb(r.w, r.h);
    to_sharp_argb_.write(page, picture, pitch);
    shown = page;
    shown_valid = true;
    push_whole_ = true;
}

// Each of the Wayland window's buffers holds the frame it showed last, two
// or three frames back: what changed since then is written into it, and what
// changed since the frame on the screen is what the compositor redraws.
// Bytes of the page that changed since the frame on the screen are written
// again too (they may be the same as the buffer's), so that the bands of
// what is written cover both.
void Video::draw_on_wayland(const Page& page) {
    int w = 0, h = 0, units = 0, unused = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    SDL_GetWindowSize(window_, &units, &unused);
    drawn_ = wayland_->next(w, h, units > 0 ? std::max(1, w / units) : 1);
    if (drawn_ == nullptr) return;
    if (drawn_->shown_valid && presented_valid_) {
        for (size_t i = 0; i < page.bits.size(); ++i) {
            if (presented_.bits[i] != page.bits[i]) drawn_->shown.bits[i] = static_cast<uint8_t>(~page.bits[i]);
        }
    }
    if (!drawn_->shown_valid) push_whole_ = true;
    draw_on_cpu(page, drawn_->pixels, drawn_->shown, drawn_->shown_valid);
    presented_ = page;
    presented_valid_ = true;
}

void Video::blit_scaled(const Page& page, SDL_Surface* window_pixels, const PixelRect& picture) {
    if (page_pixels_ == nullptr) {
        page_pixels_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
        if (page_pixels_ == nullptr) return;
    }
    page_to_argb(page, static_cast<uint32_t*>(page_pixels_->pixels), static_cast<size_t>(page_pixels_->pitch));
    const auto bars = bars_around(picture, window_pixels->w, window_pixels->h);
    SDL_FillRects(window_pixels, bars.data(), static_cast<int>(bars.size()),
                  SDL_MapRGB(window_pixels->format, kBackground.r, kBackground.g, kBackground.b));
    SDL_Rect dest{picture.x, picture.y, picture.w, picture.h};
    SDL_BlitScaled(page_pixels_, nullptr, window_pixels, &dest);
}

int Video::watch_window(void* video, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT) return 0;
    auto* self = static_cast<Video*>(video);
    switch (event->window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: self->shown_valid_ = false; break;
        case SDL_WINDOWEVENT_EXPOSED:
            // Part of the window was hidden, and what it showed is lost.
            if (self->renderer_ != nullptr) {
                self->shown_valid_ = false;
            } else {
                self->push_whole_ = true;
            }
            break;
        default: break;
    }
    return 0;
}

void Video::present() {
    if (wayland_) {
        if (drawn_ != nullptr && (push_whole_ || !bands_.empty())) wayland_->show(*drawn_, bands_, push_whole_);
        drawn_ = nullptr;
    } else if (push_whole_) {
        if (renderer_ != nullptr) {
            SDL_RenderPresent(renderer_);
        } else {
            SDL_UpdateWindowSurface(window_);
        }
    } else if (!bands_.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, bands_.data(), static_cast<int>(bands_.size()));
    }
    push_whole_ = false;
    bands_.clear();
}

// SDL hands the title to X in the locale's character set, and names the
// window by it only where that set is UTF-8: elsewhere (the C locale) the
// title keeps to ASCII, with a plain dash, and the words only where they are
// ASCII themselves.
void Video::set_title(const char* text) {
    const bool utf8 = os::utf8_locale();
    const bool ascii = std::all_of(text, text + std::strlen(text), [](char c) { return (c & 0x80) == 0; });
    const bool shown = text[0] != '\0' && (utf8 || ascii);
    char title[256];
    std::snprintf(title, sizeof title, !shown ? "%s" : utf8 ? "%s \xe2\x80\x94 %s" : "%s - %s", kWindowTitle, text);
    SDL_SetWindowTitle(window_, title);
}

void Video::toggle_fullscreen() {
    if (!window_manager_) {
        cover_screen(!covers_screen_);
        return;
    }
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(fullscreen ? SDL_ENABLE : SDL_DISABLE);
}

// With no window manager to ask, fullscreen is a window without a border
// over the whole screen, moved and sized by the game itself.
void Video::cover_screen(bool cover) {
    SDL_Rect screen;
    if (cover && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0) return;
    if (cover) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    } else {
        screen = windowed_;
    }
    SDL_SetWindowBordered(window_, cover ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowSize(window_, screen.w, screen.h);
    SDL_SetWindowPosition(window_, screen.x, screen.y);
    SDL_ShowCursor(cover ? SDL_DISABLE : SDL_ENABLE);
    covers_screen_ = cover;
}

}  // namespace platform
