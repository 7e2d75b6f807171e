#include "backends/window/pace.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace platform {

Pace::Pace(double fps) : fps_(fps) {}

PaceClock::time_point Pace::tick(uint64_t n) const {
    const long double ns = std::nearbyint(static_cast<long double>(n) * 1e9L / fps_);
    return origin_ +
           std::chrono::duration_cast<PaceClock::duration>(std::chrono::nanoseconds(static_cast<int64_t>(ns)));
}

PaceClock::time_point Pace::due(PaceClock::time_point now) {
    if (!started_) {
        started_ = true;
        origin_ = now;
        next_ = 1;
        return now;
    }
    const PaceClock::time_point deadline = tick(next_);
    if (now <= deadline) {
        ++next_;
        return deadline;
    }
    // Late by less than a period (or than 10 ms, at rates over 100 a second):
    // a wake-up come late, whose time the next frames make up by keeping to
    // the grid, so the rate holds on average.
    const auto period = std::chrono::duration<long double>(1.0L / fps_);
    if (now - deadline < std::max<std::chrono::duration<long double>>(period, kMakeUpWithin)) {
        ++next_;
        return now;
    }
    // A stall: skip the ticks already past instead of catching up on them.
    const long double elapsed_ns =
        static_cast<long double>(std::chrono::duration_cast<std::chrono::nanoseconds>(now - origin_).count());
    next_ = std::max<uint64_t>(next_, static_cast<uint64_t>(elapsed_ns * fps_ / 1e9L));
    while (tick(next_) <= now) ++next_;
    return now;
}

void PaceStats::shown(PaceClock::time_point at) {
    if (frames_ > 0) {
        intervals_ns_.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(at - last_).count());
    }
    last_ = at;
    ++frames_;
}

std::string PaceStats::summary(std::chrono::nanoseconds cpu) const {
    double mean_ms = 0, p99_ms = 0;
    if (!intervals_ns_.empty()) {
        const long double total = std::accumulate(intervals_ns_.begin(), intervals_ns_.end(), 0.0L);
        mean_ms = static_cast<double>(total / intervals_ns_.size() / 1e6L);
        // Nearest rank: the smallest interval that at least 99% of them do not exceed.
        std::vector<int64_t> sorted = intervals_ns_;
        const size_t rank = (sorted.size() * 99 + 99) / 100;
        std::nth_element(sorted.begin(), sorted.begin() + (rank - 1), sorted.end());
        p99_ms = static_cast<double>(sorted[rank - 1]) / 1e6;
    }
    const double cpu_ms = frames_ ? static_cast<double>(cpu.count()) / 1e6 / static_cast<double>(frames_) : 0;
    char line[160];
    std::snprintf(line, sizeof line, "renda98: %llu frames, interval mean %.3f ms, p99 %.3f ms, CPU %.3f ms per frame",
                  static_cast<unsigned long long>(frames_), mean_ms, p99_ms, cpu_ms);
    return line;
}

}  // namespace platform
