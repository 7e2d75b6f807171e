/*
 * Decides how many game frames to run at a display frame by comparing its time with a fixed grid
 * of deadlines. Deadlines are computed from the origin, so rounding does not add up over a run.
 */
#include "backends/web/display_pace.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

DisplayPace::DisplayPace(double fps) : period_(1000.0 / fps) {}

void DisplayPace::start_at(double t) {
    started_ = true;
    origin_ = t;
    last_due_ = 0;
    next_ = 1;
}

void DisplayPace::note_display_frame(double length) {
    recent_[seen_ % kRecent] = length;
    ++seen_;
    const size_t count = std::min<size_t>(seen_, kRecent);
    // Sorted in a copy, since the ring must keep its order of arrival for the oldest to be
    // overwritten next.
    std::array<double, kRecent> sorted = recent_;
    std::nth_element(sorted.begin(), sorted.begin() + count / 2, sorted.begin() + count);
    screen_frame_ = sorted[count / 2];
}

uint64_t DisplayPace::frames_at(double t) {
    if (!started_) {
        start_at(t);
        offered_ = true;
        last_offered_ = t;
        return 1;
    }
    const double display_frame = offered_ ? t - last_offered_ : 0;  // 0: not known
    offered_ = true;
    last_offered_ = t;
    if (display_frame > 0) note_display_frame(display_frame);
    const double half = (display_frame > 0 && display_frame < period_ ? display_frame : period_) / 2;
    if (t < deadline(next_) - half) return 0;
    // The deadlines whose window has opened by t: next_ to `last`; after a
    // stall, the one frame waiting.
    const auto last = static_cast<uint64_t>(std::floor((t - origin_ + half) / period_));
    const bool stalled = seen_ > 0 && display_frame > std::max(kStall * screen_frame_, kStallAtLeast);
    // With a 20 ms period, next_ at 2 and a display frame at 70 ms after a 50 ms gap, last is (70
    // + 10) / 20 = 4, so frames 2 to 4 are due: 3.
    const uint64_t due = last >= next_ && !stalled ? last + 1 - next_ : 1;
    last_due_ = last;
    next_ = std::max(next_ + 1, last + 1);
    while (deadline(next_) - half <= t) ++next_;
    return due;
}

}  // namespace platform
