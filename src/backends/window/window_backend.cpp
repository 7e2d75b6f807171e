#include "backends/window/window_backend.hpp"

#include <SDL.h>

#include <bitset>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "backends/window/frame_schedule.hpp"
#include "backends/window/gamepad.hpp"
#include "backends/window/help_screen.hpp"
#include "backends/window/hold.hpp"
#include "backends/window/keymap.hpp"
#include "backends/window/pace.hpp"
#include "backends/window/remap.hpp"
#include "backends/window/screenshot.hpp"
#include "backends/window/timed_events.hpp"
#include "backends/window/video.hpp"
#include "core/run_ahead.hpp"
#include "messages/messages.hpp"
#include "messages/report.hpp"
#include "os/os.hpp"

namespace platform {

namespace {

std::string current_directory() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::current_path(ec);
    return ec ? std::string(".") : os::text_of(dir);
}

class Window final : public WindowHost, private WaitClock {
public:
    Window(const WindowSettings& settings, std::unique_ptr<Video> video, std::unique_ptr<Gamepads> pads)
        : video_(std::move(video)),
          pads_(std::move(pads)),
          schedule_(settings.fps, *this),
          inputs_(settings.bindings),
          hold_(settings.pause_on_focus_loss),
          ahead_(settings.run_ahead) {
        if (settings.stats) stats_.emplace();
    }

    ~Window() override {
        if (stats_ && stats_->frames() > 0) report(stats_->summary(os::process_cpu_time() - cpu_at_first_frame_));
        pads_.reset();
    }

    // Each frame: the host sleeps until just before the next deadline (the
    // one wake of a frame), takes in the keys that came meanwhile, runs the
    // frame and puts its page up at once; so a key pressed reaches the game
    // as late as it can and its picture as soon as it can.
    void caption(const char* text) override {
        std::snprintf(caption_, sizeof caption_, "%s", text);
        show_title();
    }

    int run(GameCore& core, const std::vector<ScriptedEvent>* script, uint64_t frames) override {
        live_ = script == nullptr;
        if (script != nullptr) core.input(*script);
        // The window closed, SIGINT or SIGTERM: the run ends at once.
        while (!core.ended() && core.frames() < frames) {
            if (hold_.help()) help_.draw_over(ahead_.page(core), help_page_);
            if (!show(hold_.help() ? help_page_ : ahead_.page(core))) return 0;
            if (!schedule_.wait_to_run()) return 0;
            if (!take_events(core.live_keys())) return 0;
            // The game stands still, its trace so far on the disk.
            if (hold_.held()) {
                core.trace().flush();
                continue;
            }
            ahead_.step(core);
        }
        return core.status();
    }

private:
    // Puts `page` up as the schedule has it; false once the window is
    // closed.
    bool show(const Page& page) {
        shown_ = &page;
        video_->draw(page);
        if (!schedule_.present([this] { video_->present(); })) return false;
        if (stats_) {
            if (stats_->frames() == 0) cpu_at_first_frame_ = os::process_cpu_time();
            stats_->shown(PaceClock::now());
        }
        return true;
    }

    // Sleeps until `deadline`; false once the window is closed. A wait
    // longer than kLookEvery (a low frame rate) looks at the events every
    // kLookEvery: what came is kept, in order, for the next frame, and the
    // window closing ends the run at once. A frame at 50 or more a second is
    // slept whole. Events beyond the room kept for them wait in SDL's own
    // queue.
    //
    // Not SDL's own wait for events: on X11 an event that comes during it
    // wakes it with a message of SDL's to the window, over a second
    // connection, which the X server may take after the window is gone when
    // the game ends at once, and a failed request to X ends the program.
    bool wait_until(PaceClock::time_point deadline) {
        SDL_Event event;
        while (!arrived_.full() && deadline - PaceClock::now() > kLookEvery) {
            std::this_thread::sleep_for(kLookEvery);
            while (!arrived_.full() && SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT) return false;
                arrive(event);
            }
        }
        std::this_thread::sleep_until(deadline);
        return true;
    }

    PaceClock::time_point now() override { return PaceClock::now(); }
    bool sleep_until(PaceClock::time_point deadline) override { return wait_until(deadline); }

    // The window's events that came by the next frame's deadline, by SDL's
    // stamps, those kept while it waited first (the later ones wait for the
    // frame of their period), however many came; false once it is closed.
    bool take_events(KeySink& input) {
        const auto ahead =
            std::chrono::duration_cast<std::chrono::milliseconds>(schedule_.next_deadline() - PaceClock::now()).count();
        const uint32_t until = SDL_GetTicks() + static_cast<uint32_t>(static_cast<int32_t>(ahead));
        SDL_Event event;
        for (;;) {
            while (!arrived_.full() && SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT) return false;
                arrive(event);
            }
            const bool more = arrived_.full();  // SDL may hold more
            arrived_.take_until(until, [&](const SDL_Event& e) { take(e, input); });
            if (!more || arrived_.full()) return true;
        }
    }

    // An event kept for the frame of its period; a pad plugged in opened at
    // once, so that its buttons pressed before that frame come too.
    void arrive(const SDL_Event& event) {
        if (pads_) pads_->arrived(event);
        arrived_.keep(event);
    }

    void take(const SDL_Event& event, KeySink& input) {
        switch (event.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (!window_key(event.key, input) && live_ && !hold_.held())
                    holders_.apply(inputs_.key_event(event.key), input);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (!live_ || hold_.held()) break;
                [[fallthrough]];
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
                if (pads_) pads_->take(event, inputs_, holders_, input);
                break;
            case SDL_WINDOWEVENT:
                // No key or button stays down while another window has the
                // keyboard.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    if (live_) let_go(input);
                    if (hold_.focus_lost()) show_title();
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && hold_.paused()) {
                    hold_.focus_gained();
                    show_title();
                }
                break;
            default: break;
        }
    }

    // Keys the window keeps for itself; true when `key` was one of them,
    // pressed or released: the release of Alt+Return's Return is the
    // window's too, never a key the game sees let go.
    bool window_key(const SDL_KeyboardEvent& key, KeySink& input) {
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
        // The help and the pause: the game stands still, with its keys let
        // go, until F1 again (or any other key but a modifier, for the
        // help) or Pause again.
        const bool modifier = scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI;
        const bool help_key =
            scancode == SDL_SCANCODE_F1 || (hold_.help() && scancode != SDL_SCANCODE_PAUSE && !modifier);
        if (help_key || scancode == SDL_SCANCODE_PAUSE) {
            if (!key.repeat && (help_key ? hold_.toggle_help() : hold_.toggle_pause()) && live_) let_go(input);
            show_title();
            return true;
        }
        window_held_[scancode] = false;
        return false;
    }

    // Every key and pad button holding a PC-98 key down lets go of it.
    void let_go(KeySink& input) {
        holders_.release_all(input);
        if (pads_) pads_->forget_held();
    }

    // The window's title: the program's caption, and "paused" while the
    // game is.
    void show_title() {
        if (!hold_.paused()) {
            video_->set_title(caption_);
            return;
        }
        char title[sizeof caption_ + 64];
        std::snprintf(title, sizeof title, caption_[0] != '\0' ? "%s (%s)" : "%s%s", caption_, tr("paused"));
        video_->set_title(title);
    }

    void screenshot() {
        const Screenshot shot = save_screenshot(*shown_, current_directory());
        const std::string message = shot.saved ? formatted(tr("screenshot saved to %s"), shot.path.c_str())
                                               : formatted(tr("screenshot not saved: %s"), shot.error.c_str());
        report(message);
    }

    std::unique_ptr<Video> video_;
    std::unique_ptr<Gamepads> pads_;  // closed before the video stops SDL
    FrameSchedule schedule_;
    InputMap inputs_;
    Hold hold_;
    HelpScreen help_;
    Page help_page_;       // the picture with the help over it
    char caption_[256]{};  // what the program says beside the game's name
    KeyHolders holders_;   // the keys and pad buttons holding each PC-98 key
    RunAhead ahead_;       // --run-ahead
    std::optional<PaceStats> stats_;
    std::chrono::nanoseconds cpu_at_first_frame_{};
    // What the screen shows, for F12: the game's page or the help, which
    // stay as they are until the next frame runs.
    const Page* shown_ = nullptr;
    std::bitset<SDL_NUM_SCANCODES> window_held_;  // window keys pressed and not yet released
    bool live_ = true;                            // the live keys play, not a script
    // Events that came while the window waited, for the next frame.
    static constexpr size_t kEventsKept = 256;
    static constexpr auto kLookEvery = std::chrono::milliseconds(20);
    TimedEvents arrived_{kEventsKept};
};

}  // namespace

std::unique_ptr<WindowHost> open_window(const WindowSettings& settings, std::string& error) {
    std::unique_ptr<Video> video = Video::open(settings.video, error);
    if (!video) return nullptr;
    std::string pad_error;
    std::unique_ptr<Gamepads> pads = Gamepads::start(pad_error);
    if (!pads) report(formatted(tr("playing without gamepads: %s"), pad_error.c_str()));
    return std::make_unique<Window>(settings, std::move(video), std::move(pads));
}

}  // namespace platform
