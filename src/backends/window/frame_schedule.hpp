// When the window does each part of a frame, waking once a frame: it sleeps
// until the next frame is to run, as late before that frame's deadline as the
// last frame's running time (from the wake to its picture ready) and a
// margin for a sleep that wakes late allow, takes in the keys that came,
// runs and draws the frame, and puts it up as soon as it is ready, by its
// deadline. So a key pressed reaches the game as late as it can and its
// picture the screen as soon as it can, each picture the same time before
// its deadline. The time comes from a clock the window gives (its
// sleeps look at the window's events), so the schedule can be run on a
// clock of a test's own.
#pragma once

#include <chrono>

#include "backends/window/pace.hpp"

namespace platform {

class WaitClock {
public:
    virtual ~WaitClock() = default;
    virtual PaceClock::time_point now() = 0;
    // Sleeps until `deadline` (or later); false when the wait was cut short
    // for good (the window closed).
    virtual bool sleep_until(PaceClock::time_point deadline) = 0;
};

class FrameSchedule {
public:
    // Frames are run ahead of their deadline by their running time and this.
    static constexpr std::chrono::microseconds kWakeMargin{2000};

    FrameSchedule(double fps, WaitClock& clock) : pace_(fps), clock_(clock) {}

    // Waits until the next frame is to run; false once the window is closed.
    bool wait_to_run() {
        const bool open = clock_.sleep_until(pace_.next_deadline() - run_time_ - kWakeMargin);
        woke_ = clock_.now();
        awake_ = true;
        return open;
    }

    // The deadline of the next frame to run: the events that came by then
    // are the ones it takes in.
    PaceClock::time_point next_deadline() const { return pace_.next_deadline(); }

    // Puts the frame made since the wait up with `put_up`, at once when it
    // is ready no earlier than the margin before its deadline (as it is when
    // it took as long as the last one), else then; and keeps how long it
    // took from the wake for the next wait. So one frame quicker than the
    // last is no picture early, and the wake to run is the frame's only one
    // but for such a frame. False, without calling `put_up`, once the window
    // is closed. The first frame goes up at once and starts the deadlines.
    template <typename PutUp>
    bool present(PutUp&& put_up) {
        PaceClock::time_point now = clock_.now();
        if (awake_) run_time_ = now - woke_;
        awake_ = false;
        const PaceClock::time_point up_from = pace_.next_deadline() - kWakeMargin;
        if (now < up_from) {
            if (!clock_.sleep_until(up_from)) return false;
            now = clock_.now();
        }
        pace_.due(now);
        put_up();
        return true;
    }

private:
    Pace pace_;
    WaitClock& clock_;
    PaceClock::time_point woke_{};
    bool awake_ = false;                   // woke_ is the wake of the frame being made
    std::chrono::nanoseconds run_time_{};  // the last frame's, from its wake to its picture up
};

}  // namespace platform
