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

#include "backends/window/gamepad.hpp"
#include "backends/window/keymap.hpp"
#include "backends/window/pace.hpp"
#include "backends/window/remap.hpp"
#include "backends/window/screenshot.hpp"
#include "backends/window/video.hpp"
#include "messages/messages.hpp"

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

// Steps are run as late before their deadline as this allows: the step's
// own time (the last one's) and this much for a sleep that wakes late.
constexpr std::chrono::microseconds kWakeMargin{2000};

class Window final : public WindowHost {
public:
    Window(const WindowSettings& settings, std::unique_ptr<Video> video, std::unique_ptr<Gamepads> pads)
        : video_(std::move(video)), pads_(std::move(pads)), pace_(settings.fps), inputs_(settings.bindings) {
        if (settings.stats) stats_.emplace();
    }

    ~Window() override {
        if (stats_ && stats_->frames() > 0) {
            std::fprintf(stderr, "%s\n", stats_->summary(process_cpu_time() - cpu_at_first_frame_).c_str());
        }
        pads_.reset();
    }

    // Each frame: the page the next flip shows goes up at its deadline, then
    // the host sleeps until just before the next deadline, takes in the keys
    // that came meanwhile and runs the frame; so a key pressed reaches the
    // game as late as it can and its picture as soon as it can.
    int run(GameCore& core, const std::vector<ScriptedEvent>* script, uint64_t frames) override {
        live_ = script == nullptr;
        if (script != nullptr) core.input(*script);
        std::chrono::nanoseconds step_time{};
        while (!core.ended() && core.frames() < frames) {
            show(core.page());
            std::this_thread::sleep_until(pace_.next_deadline() - step_time - kWakeMargin);
            if (!take_events(core.live_keys())) return 0;  // the window closed, SIGINT or SIGTERM
            const PaceClock::time_point start = PaceClock::now();
            core.step();
            step_time = PaceClock::now() - start;
        }
        return core.status();
    }

private:
    void show(const Page& page) {
        shown_ = page;
        video_->draw(page);
        std::this_thread::sleep_until(pace_.due(PaceClock::now()));
        video_->present();
        if (stats_) {
            if (stats_->frames() == 0) cpu_at_first_frame_ = process_cpu_time();
            stats_->shown(PaceClock::now());
        }
    }

    // The window's events since the last frame; false once it is closed.
    bool take_events(KeySink& input) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT: return false;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    if (!window_key(event.key) && live_) input.apply(inputs_.key_event(event.key));
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP:
                    if (!live_) break;
                    [[fallthrough]];
                case SDL_CONTROLLERDEVICEADDED:
                case SDL_CONTROLLERDEVICEREMOVED:
                    if (pads_) pads_->take(event, inputs_, input);
                    break;
                case SDL_WINDOWEVENT:
                    // No key or button stays down while another window has the
                    // keyboard.
                    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && live_) {
                        input.release_all();
                        if (pads_) pads_->forget_held();
                    }
                    break;
                default: break;
            }
        }
        return true;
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
        std::fprintf(stderr, "renda98: %s\n", message.c_str());
    }

    std::unique_ptr<Video> video_;
    std::unique_ptr<Gamepads> pads_;  // closed before the video stops SDL
    Pace pace_;
    InputMap inputs_;
    std::optional<PaceStats> stats_;
    std::chrono::nanoseconds cpu_at_first_frame_{};
    Page shown_;                                  // what the screen shows, for F12
    std::bitset<SDL_NUM_SCANCODES> window_held_;  // window keys pressed and not yet released
    bool live_ = true;                            // the live keys play, not a script
};

}  // namespace

std::unique_ptr<WindowHost> open_window(const WindowSettings& settings, std::string& error) {
    std::unique_ptr<Video> video = Video::open(settings.video, error);
    if (!video) return nullptr;
    std::string pad_error;
    std::unique_ptr<Gamepads> pads = Gamepads::start(pad_error);
    if (!pads) std::fprintf(stderr, "renda98: playing without gamepads: %s\n", pad_error.c_str());
    return std::make_unique<Window>(settings, std::move(video), std::move(pads));
}

}  // namespace platform
