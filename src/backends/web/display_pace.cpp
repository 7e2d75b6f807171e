#include "backends/web/display_pace.hpp"

#include <cmath>

namespace platform {

DisplayPace::DisplayPace(double fps) : period_(1000.0 / fps) {}

bool DisplayPace::shows(double t) {
    if (!started_) {
        started_ = true;
        origin_ = t;
        last_offered_ = t;
        next_ = 1;
        return true;
    }
    const double display_frame = t - last_offered_;
    last_offered_ = t;
    const double half = (display_frame > 0 && display_frame < period_ ? display_frame : period_) / 2;
    if (t < deadline(next_) - half) return false;
    // The next frame is due at the first deadline whose window opens after t.
    const double ticks = std::floor((t - origin_ + half) / period_);
    if (ticks + 1 > static_cast<double>(next_))
        next_ = static_cast<uint64_t>(ticks) + 1;
    else
        ++next_;
    while (deadline(next_) - half <= t) ++next_;
    return true;
}

}  // namespace platform
