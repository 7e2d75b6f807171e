#include "backends/window/pace.hpp"

#include <gtest/gtest.h>
#include <malloc.h>

#include <string>

namespace platform {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

const PaceClock::time_point kStart = PaceClock::time_point(std::chrono::hours(5));

nanoseconds since_start(PaceClock::time_point t) { return t - kStart; }

TEST(Pace, FirstFrameIsShownAtOnceAndStartsTheGrid) {
    Pace pace(60);
    EXPECT_EQ(pace.due(kStart), kStart);
    EXPECT_EQ(since_start(pace.due(kStart + milliseconds(1))), nanoseconds(16'666'667));
}

// Frames that are always ready early land on origin + n periods, each worked
// out from n: after a whole number of seconds the grid is exact to the
// nanosecond, at rates whose period is no whole number of nanoseconds too.
TEST(Pace, EarlyFramesLandOnTheGridWithoutDrift) {
    struct Case {
        double fps;
        uint64_t frames;      // shown after the first
        int64_t expected_ns;  // when the last of them is due
    };
    const Case cases[] = {
        {60, 3600, 60'000'000'000}, {56.42, 5642, 100'000'000'000}, {1000, 1000, 1'000'000'000},
        {1, 3, 3'000'000'000},      {7, 700, 100'000'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        Pace pace(c.fps);
        PaceClock::time_point now = kStart;
        pace.due(now);
        PaceClock::time_point due{};
        for (uint64_t n = 1; n <= c.frames; ++n) {
            due = pace.due(now);
            // Each frame is ready a little after the one before was shown.
            now = due + nanoseconds(100'000);
        }
        EXPECT_EQ(since_start(due).count(), c.expected_ns);
    }
}

TEST(Pace, FrameReadyExactlyAtItsDeadlineIsShownThen) {
    Pace pace(100);
    pace.due(kStart);
    EXPECT_EQ(since_start(pace.due(kStart + milliseconds(10))), milliseconds(10));
    EXPECT_EQ(since_start(pace.due(kStart + milliseconds(10))), milliseconds(20));
}

// A stall of several periods: the late frame goes at once, and then the pace
// goes on from the next tick after it with no burst of catch-up frames.
TEST(Pace, LateFrameIsShownAtOnceWithoutCatchUp) {
    Pace pace(100);  // 10 ms a frame
    pace.due(kStart);
    ASSERT_EQ(since_start(pace.due(kStart)), milliseconds(10));
    const PaceClock::time_point late = kStart + milliseconds(53);
    EXPECT_EQ(pace.due(late), late);
    EXPECT_EQ(since_start(pace.due(late + milliseconds(1))), milliseconds(60));
    EXPECT_EQ(since_start(pace.due(kStart + milliseconds(61))), milliseconds(70));
    EXPECT_EQ(since_start(pace.due(kStart + milliseconds(62))), milliseconds(80));
}

// Late by a hair: still at once, and the grid keeps its phase.
TEST(Pace, SlightlyLateFrameKeepsTheGrid) {
    Pace pace(50);  // 20 ms
    pace.due(kStart);
    pace.due(kStart);  // due at 20 ms
    const PaceClock::time_point late = kStart + milliseconds(40) + nanoseconds(1);
    EXPECT_EQ(pace.due(late), late);
    EXPECT_EQ(since_start(pace.due(late)), milliseconds(60));
}

// A late frame that falls exactly on a later tick uses that tick up.
TEST(Pace, LateFrameOnATickTakesThatTick) {
    Pace pace(100);
    pace.due(kStart);
    pace.due(kStart);  // 10 ms
    const PaceClock::time_point late = kStart + milliseconds(30);
    EXPECT_EQ(pace.due(late), late);
    EXPECT_EQ(since_start(pace.due(late)), milliseconds(40));
}

// Sleeps that wake late, as they do on a busy machine (up to 3.1 ms here,
// three periods at 1000 frames a second): the frames keep to the grid, and
// the rate holds within 0.5 % on average at every rate.
TEST(Pace, LateWakeUpsCostTheRateNothing) {
    const int64_t wake_late_us[] = {100, 180, 2500, 250, 900, 120, 60, 3100};
    for (const double fps : {60.0, 240.0, 500.0, 1000.0}) {
        SCOPED_TRACE(fps);
        Pace pace(fps);
        PaceClock::time_point shown = pace.due(kStart);
        constexpr int kFrames = 8000;
        for (int n = 0; n < kFrames; ++n) {
            // Drawn in 20 us, then asleep until its deadline and woken late,
            // or shown at once when already due.
            const PaceClock::time_point ready = shown + std::chrono::microseconds(20);
            const PaceClock::time_point due = pace.due(ready);
            shown = due == ready ? due : due + std::chrono::microseconds(wake_late_us[n % 8]);
        }
        const double mean_s = std::chrono::duration<double>(shown - kStart).count() / kFrames;
        EXPECT_NEAR(mean_s * fps, 1.0, 0.005);
    }
}

TEST(PaceStats, SummarySaysFramesMeanP99AndCpuPerFrame) {
    PaceStats stats;
    // 101 frames: intervals of 1 ms to 100 ms.
    PaceClock::time_point t = kStart;
    stats.shown(t);
    for (int i = 1; i <= 100; ++i) {
        t += milliseconds(i);
        stats.shown(t);
    }
    EXPECT_EQ(stats.frames(), 101u);
    EXPECT_EQ(stats.summary(milliseconds(202)),
              "101 frames, interval mean 50.500 ms, p99 99.000 ms, CPU 2.000 ms per frame");
}

TEST(PaceStats, P99IsTheSlowFrameOnlyWhenMoreThanOneInAHundred) {
    struct Case {
        int steady;  // 16 ms intervals
        const char* p99;
    };
    // One slow interval among 100 leaves 99% of them at 16 ms; among 99 it
    // is more than one in a hundred and is the 99th percentile.
    const Case cases[] = {{99, "p99 16.000 ms"}, {98, "p99 50.000 ms"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steady);
        PaceStats stats;
        PaceClock::time_point t = kStart;
        stats.shown(t);
        for (int i = 0; i < c.steady; ++i) stats.shown(t += milliseconds(16));
        stats.shown(t += milliseconds(50));
        EXPECT_NE(stats.summary(nanoseconds(0)).find(c.p99), std::string::npos) << stats.summary(nanoseconds(0));
    }
}

// A day's play at 60 frames a second is five million intervals: the figures
// are kept in the memory the first frame had, and stay right.
TEST(PaceStats, ALongSessionTakesNoMoreMemoryAndKeepsItsFigures) {
    // The heap in use, in small blocks and in blocks of their own.
    const auto heap = [] {
        const struct mallinfo2 info = mallinfo2();
        return static_cast<long long>(info.uordblks + info.hblkhd);
    };
    const long long before_stats = heap();
    PaceStats stats;
    const long long at_start = heap();
    EXPECT_LE(at_start - before_stats, 1 << 20) << "the sample is at most a MiB";
    PaceClock::time_point t = kStart;
    stats.shown(t);
    // Three intervals in a hundred are slow: the 99th percentile is slow.
    constexpr int kIntervals = 5'000'000;
    for (int i = 0; i < kIntervals; ++i) stats.shown(t += milliseconds(i % 100 < 3 ? 50 : 16));
    EXPECT_LE(heap() - at_start, 4096) << "memory grew with the frames";
    EXPECT_EQ(stats.summary(milliseconds(0)),
              "5000001 frames, interval mean 17.020 ms, p99 50.000 ms, CPU 0.000 ms per frame");
}

TEST(PaceStats, OneFrameHasNoInterval) {
    PaceStats stats;
    stats.shown(kStart);
    EXPECT_EQ(stats.summary(milliseconds(3)), "1 frames, interval mean 0.000 ms, p99 0.000 ms, CPU 3.000 ms per frame");
}

}  // namespace
}  // namespace platform
