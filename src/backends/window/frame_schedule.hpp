// When the window does each part of a frame: the frame ready goes up at its
// deadline, never before; the next frame runs as late before its own
// deadline as the last frame's running time and a margin for a sleep that
// wakes late allow, so a key pressed reaches the game as late as it can and
// its picture is still ready in time. The time comes from a clock the
// window gives (its sleeps look at the window's events), so the schedule
// can be run on a clock of a test's own.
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

    // Waits for the deadline of the frame ready now and calls `put_up`
    // then; false, without calling it, once the window is closed.
    template <typename PutUp>
    bool present(PutUp&& put_up) {
        if (!clock_.sleep_until(pace_.due(clock_.now()))) return false;
        put_up();
        return true;
    }

    // The deadline of the next frame to run: the events that came by then
    // are the ones it takes in.
    PaceClock::time_point next_deadline() const { return pace_.next_deadline(); }

    // Waits until the next frame is to run; false once the window is closed.
    bool wait_to_run() { return clock_.sleep_until(pace_.next_deadline() - run_time_ - kWakeMargin); }

    // Runs the frame, `run`, and keeps how long it took for the next wait.
    template <typename Run>
    void run(Run&& run) {
        const PaceClock::time_point start = clock_.now();
        run();
        run_time_ = clock_.now() - start;
    }

private:
    Pace pace_;
    WaitClock& clock_;
    std::chrono::nanoseconds run_time_{};  // the last frame's
};

}  // namespace platform
