// The window and what it shows, as large as the window allows (sharp
// bilinear), or at a whole factor where the player asked for one,
// letterboxed: with a GPU, a streaming texture of the page that SDL's
// renderer scales; without one, the picture written on the CPU straight into
// the window's own pixels, already scaled.
#pragma once

#include <SDL_rect.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/window/layout.hpp"
#include "backends/window/sharp_page.hpp"
#include "backends/window/tall_page.hpp"
#include "backends/window/texture.hpp"
#include "backends/window/wayland_pixels.hpp"
#include "machine/raster.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;

namespace platform {

struct VideoSettings {
    int scale = 0;            // whole factor of the picture; 0: any size, the largest that fits
    bool fullscreen = false;  // start in desktop fullscreen
    bool aspect_4_3 = false;  // pixels 1.2 times as tall as wide
};

class Video {
public:
    // Starts SDL's video and opens the window; null, with SDL's reason in
    // `error`, when it cannot.
    static std::unique_ptr<Video> open(const VideoSettings& settings, std::string& error);
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    // Puts the page, scaled, into the frame being made; present() then shows
    // that frame.
    void draw(const Page& page);
    void present();
    void toggle_fullscreen();
    // The window's title: the game's name, then `text` when not empty.
    void set_title(const char* text);

private:
    // Made once SDL has started; the destructor stops SDL again.
    explicit Video(const VideoSettings& settings) : aspect_4_3_(settings.aspect_4_3), whole_(settings.scale != 0) {
        changed_rows_.reserve(kScreenHeight);
        bands_.reserve(kScreenHeight);
        sharp_bands_.reserve(kScreenHeight);
    }

    // Where the picture goes in an output of w x h pixels.
    PixelRect place(int w, int h) const {
        return whole_ ? picture_rect(w, h, aspect_4_3_) : fitted_rect(w, h, aspect_4_3_);
    }

    void cover_screen(bool cover);
    void draw_by_renderer(const Page& page);
    SDL_Texture* tall_texture(const PixelRect& picture);
    // The page copied at the whole factor at or above `picture`'s size, by
    // the renderer, for it to scale down linearly; null where it cannot.
    SDL_Texture* copy_texture(const PixelRect& picture);
    // Into `pixels`, which show the page `shown` (where `shown_valid`).
    void draw_on_cpu(const Page& page, SDL_Surface* pixels, Page& shown, bool& shown_valid);
    void draw_sharp(const Page& page, SDL_Surface* window_pixels, const PixelRect& r, uint32_t* picture, Page& shown,
                    bool& shown_valid);
    // Into the next of the Wayland window's buffers.
    void draw_on_wayland(const Page& page);
    // Where the window's pixels have another format: the page scaled by
    // SDL's blitter.
    void blit_scaled(const Page& page, SDL_Surface* window_pixels, const PixelRect& picture);
    // Notes a new size of the window, whose pixels then start blank, and a
    // window uncovered, whose pixels on the screen are then lost.
    static int watch_window(void* video, SDL_Event* event);

    bool aspect_4_3_;
    bool whole_;  // the picture at whole factors only
    SDL_Window* window_ = nullptr;
    bool window_manager_ = true;
    // Fullscreen without a window manager: the window covers the screen,
    // and goes back to where and how big it was.
    bool covers_screen_ = false;
    SDL_Rect windowed_{};
    // With a renderer (a GPU, or the one the player named): the page's own
    // size, which the renderer scales.
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* tall_texture_ = nullptr;  // the 4:3 picture, already scaled
    SDL_Texture* copy_texture_ = nullptr;  // the page at a whole factor, a render target
    int copy_w_ = 0, copy_h_ = 0;
    // Without: the page as the window's pixels show it, at the factor they
    // show it at; and, made when first needed, the page unscaled for SDL's
    // blitter to scale.
    ScaledPageToArgb to_argb_;
    TallPageToArgb to_tall_argb_;    // the 4:3 picture
    SharpPageToArgb to_sharp_argb_;  // the picture at no whole factor
    std::vector<PixelRect> sharp_bands_;
    SDL_Surface* page_pixels_ = nullptr;
    // On Wayland, the window's pixels: the buffer drawn into for present()
    // to show, and the page shown last.
    std::unique_ptr<WaylandPixels> wayland_;
    WaylandPixels::Buffer* drawn_ = nullptr;
    Page presented_;
    bool presented_valid_ = false;
    // The page the window shows, by either way.
    Page shown_;
    bool shown_valid_ = false;
    // What present() puts on the screen: the whole frame, or these bands of
    // it (made from the page rows that changed), or nothing.
    bool push_whole_ = false;
    std::vector<RowSpan> changed_rows_;
    std::vector<SDL_Rect> bands_;
};

}  // namespace platform
