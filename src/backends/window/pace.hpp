// The window's own frame pace: the game has no clock and counts every speed
// per frame, so each shown page waits for the next tick of a steady clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace platform {

using PaceClock = std::chrono::steady_clock;

// Deadlines on a fixed grid, origin + n periods, worked out from n each time
// so the pace never drifts. A frame ready before its deadline waits for it; a
// late one is shown at once. One late by less than a period (or 10 ms) keeps
// the grid, so that a sleep that woke late costs the rate nothing; after a
// longer stall the next deadline is the first grid tick after it, so a stall
// is never followed by a burst of frames.
class Pace {
public:
    explicit Pace(double fps);

    // When the frame that is ready at `now` is to be shown. The first frame
    // is shown at once and starts the grid.
    PaceClock::time_point due(PaceClock::time_point now);
    // The deadline of the frame after the one due() last gave.
    PaceClock::time_point next_deadline() const { return tick(next_); }

private:
    PaceClock::time_point tick(uint64_t n) const;

    static constexpr std::chrono::duration<long double> kMakeUpWithin = std::chrono::milliseconds(10);

    long double fps_;
    bool started_ = false;
    PaceClock::time_point origin_{};
    uint64_t next_ = 0;  // grid tick of the next frame's deadline
};

// The pace as measured: the interval between shown frames, and CPU time,
// in the same memory however long the game is played. The mean is of every
// interval; the percentile is of all of them up to kKept intervals (18
// minutes at 60 frames a second), and after that of a fixed, evenly drawn
// sample of kKept of them (reservoir sampling).
class PaceStats {
public:
    static constexpr size_t kKept = 1 << 16;

    PaceStats();
    void shown(PaceClock::time_point at);
    uint64_t frames() const { return frames_; }
    // One line: frame count, mean and 99th-percentile interval, CPU time per
    // frame from the process CPU time spent over the frames shown.
    std::string summary(std::chrono::nanoseconds cpu) const;

private:
    uint64_t frames_ = 0;
    PaceClock::time_point last_{};
    long double total_ns_ = 0;
    std::vector<int64_t> kept_ns_;  // reserved whole at the start
    std::minstd_rand draw_;         // which interval a full sample keeps
};

}  // namespace platform
