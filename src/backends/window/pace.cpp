#include "backends/window/pace.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "messages/messages.hpp"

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

PaceStats::PaceStats() { kept_ns_.reserve(kKept); }

void PaceStats::shown(PaceClock::time_point at) {
    if (frames_ > 0) {
        const int64_t interval = std::chrono::duration_cast<std::chrono::nanoseconds>(at - last_).count();
        total_ns_ += static_cast<long double>(interval);
        const uint64_t seen = frames_;  // intervals so far, this one included
        if (kept_ns_.size() < kKept) {
            kept_ns_.push_back(interval);
        } else if (const uint64_t slot = std::uniform_int_distribution<uint64_t>(0, seen - 1)(draw_); slot < kKept) {
            kept_ns_[slot] = interval;
        }
    }
    last_ = at;
    ++frames_;
}

std::string PaceStats::summary(std::chrono::nanoseconds cpu) const {
    double mean_ms = 0, p99_ms = 0;
    if (!kept_ns_.empty()) {
        mean_ms = static_cast<double>(total_ns_ / static_cast<long double>(frames_ - 1) / 1e6L);
        // Nearest rank: the smallest interval that at least 99% of them do not exceed.
        std::vector<int64_t> sorted = kept_ns_;
        const size_t rank = (sorted.size() * 99 + 99) / 100;
        std::nth_element(sorted.begin(), sorted.begin() + (rank - 1), sorted.end());
        p99_ms = static_cast<double>(sorted[rank - 1]) / 1e6;
    }
    const double cpu_ms = frames_ ? static_cast<double>(cpu.count()) / 1e6 / static_cast<double>(frames_) : 0;
    return formatted(tr("%llu frames, interval mean %.3f ms, p99 %.3f ms, CPU %.3f ms per frame"),
                     static_cast<unsigned long long>(frames_), mean_ms, p99_ms, cpu_ms);
}

}  // namespace platform
