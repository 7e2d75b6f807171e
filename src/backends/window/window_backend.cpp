#include "backends/window/window_backend.hpp"

#include <SDL.h>
#include <time.h>

#include <bitset>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "backends/window/gamepad.hpp"
#include "backends/window/keymap.hpp"
#include "backends/window/pace.hpp"
#include "backends/window/remap.hpp"
#include "backends/window/screenshot.hpp"
#include "backends/window/video.hpp"
#include "messages/messages.hpp"
#include "messages/report.hpp"

namespace platform {

namespace {

std::chrono::nanoseconds process_cpu_time() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

std::string current_directory() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::current_path(ec);
    return ec ? std::string(".") : dir.string();
}

class WindowBackend final : public Backend {
public:
    WindowBackend(const WindowSettings& settings, std::optional<std::vector<ScriptedEvent>> script)
        : settings_(settings.video), pace_(settings.fps), inputs_(settings.bindings) {
        if (settings.stats) stats_.emplace();
        if (script) script_.emplace(std::move(*script));
        arrived_.reserve(kEventsKept);
    }

    bool open() override {
        std::string error;
        video_ = Video::open(settings_, error);
        if (!video_) {
            report(formatted(tr("cannot open a window: %s"), error.c_str()));
            return false;
        }
        pads_ = Gamepads::start(error);
        if (!pads_) report(formatted(tr("playing without gamepads: %s"), error.c_str()));
        return true;
    }

    void close() override {
        if (!video_) return;
        if (stats_ && stats_->frames() > 0) {
            report(stats_->summary(process_cpu_time() - cpu_at_first_frame_));
        }
        pads_.reset();
        video_.reset();
    }

    void show(const Page& page) override {
        shown_ = page;
        video_->draw(page);
        wait_until(pace_.due(PaceClock::now()));
        video_->present();
        if (stats_) {
            if (stats_->frames() == 0) cpu_at_first_frame_ = process_cpu_time();
            stats_->shown(PaceClock::now());
        }
    }

    // The window's events are taken in at every poll, so a key or a pad's
    // button counts from the first poll after it changes; those that came
    // while the last frame waited go first.
    void take_events(KeyInput& input) override {
        for (const SDL_Event& event : arrived_) take(event, input);
        arrived_.clear();
        SDL_Event event;
        while (SDL_PollEvent(&event)) take(event, input);
        if (script_) script_->feed(input);
    }

    void caption(const char* text) override {
        if (video_) video_->set_title(text);
    }

private:
    // Sleeps until the frame is due. A wait longer than kLookEvery (a low
    // frame rate) looks at the events every kLookEvery: what came is kept,
    // in order, for the next poll, and the window closing ends the run at
    // once. A frame at 50 or more a second is slept whole: the poll after it
    // comes soon enough. Events beyond the room kept for them wait in SDL's
    // own queue.
    //
    // Not SDL's own wait for events: on X11 an event that comes during it
    // wakes it with a message of SDL's to the window, over a second
    // connection, which the X server may take after the window is gone when
    // the game ends at once, and a failed request to X ends the program.
    void wait_until(PaceClock::time_point deadline) {
        SDL_Event event;
        while (arrived_.size() < arrived_.capacity() && deadline - PaceClock::now() > kLookEvery) {
            std::this_thread::sleep_for(kLookEvery);
            while (arrived_.size() < arrived_.capacity() && SDL_PollEvent(&event)) keep(event);
        }
        std::this_thread::sleep_until(deadline);
    }

    void keep(const SDL_Event& event) {
        if (event.type == SDL_QUIT) throw RunEnded{0};
        arrived_.push_back(event);
    }

    void take(const SDL_Event& event, KeyInput& input) {
        const bool live = !script_;
        switch (event.type) {
            case SDL_QUIT:  // the window closed, SIGINT or SIGTERM
                throw RunEnded{0};
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (!window_key(event.key) && live) holders_.apply(inputs_.key_event(event.key), input);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (!live) break;
                [[fallthrough]];
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
                if (pads_) pads_->take(event, inputs_, holders_, input);
                break;
            case SDL_WINDOWEVENT:
                // No key or button stays down while another window has the
                // keyboard.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && live) {
                    holders_.release_all(input);
                    if (pads_) pads_->forget_held();
                }
                break;
            default: break;
        }
    }

    // Keys the window keeps for itself; true when `key` was one of them,
    // pressed or released: the release of Alt+Return's Return is the
    // window's too, never a key the game sees let go.
    bool window_key(const SDL_KeyboardEvent& key) {
        const SDL_Scancode scancode = key.keysym.scancode;
        if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return false;
        if (key.type == SDL_KEYUP) {
            const bool held = window_held_[scancode];
            window_held_[scancode] = false;
            return held;
        }
        window_held_[scancode] = true;
        const bool alt_return =
            (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0;
        if (alt_return || scancode == SDL_SCANCODE_F11) {
            if (!key.repeat) video_->toggle_fullscreen();
            return true;
        }
        if (scancode == SDL_SCANCODE_F12) {
            if (!key.repeat) screenshot();
            return true;
        }
        window_held_[scancode] = false;
        return false;
    }

    void screenshot() {
        const Screenshot shot = save_screenshot(shown_, current_directory());
        const std::string message = shot.saved ? formatted(tr("screenshot saved to %s"), shot.path.c_str())
                                               : formatted(tr("screenshot not saved: %s"), shot.error.c_str());
        report(message);
    }

    VideoSettings settings_;
    std::unique_ptr<Video> video_;
    std::unique_ptr<Gamepads> pads_;  // closed before the video stops SDL
    Pace pace_;
    InputMap inputs_;
    KeyHolders holders_;  // the keys and pad buttons holding each PC-98 key
    std::optional<PaceStats> stats_;
    std::chrono::nanoseconds cpu_at_first_frame_{};
    Page shown_;                                  // what the screen shows, for F12
    std::bitset<SDL_NUM_SCANCODES> window_held_;  // window keys pressed and not yet released
    std::optional<ScriptFeed> script_;            // the keys to play; none: the live keys
    // Events that woke the wait for a frame, for the next poll.
    static constexpr size_t kEventsKept = 256;
    static constexpr auto kLookEvery = std::chrono::milliseconds(20);
    std::vector<SDL_Event> arrived_;
};

}  // namespace

std::unique_ptr<Backend> make_window_backend(const WindowSettings& settings,
                                             std::optional<std::vector<ScriptedEvent>> script) {
    return std::make_unique<WindowBackend>(settings, std::move(script));
}

}  // namespace platform
