// The window and what it shows: one streaming texture that takes each shown
// page, scaled to the window with sharp pixels.
#pragma once

#include <memory>
#include <string>

#include "platform/raster.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

struct VideoSettings {
    int scale = 0;            // whole factor of the opening size; 0 picks one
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

    // Puts the page into the texture and the texture, scaled, into the frame
    // being made; present() then shows that frame.
    void draw(const Page& page);
    void present();
    void toggle_fullscreen();

private:
    // Made once SDL has started; the destructor stops SDL again.
    explicit Video(bool aspect_4_3) : aspect_4_3_(aspect_4_3) {}

    bool aspect_4_3_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

}  // namespace platform
