#include "backends/window/frame_schedule.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace platform {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// A clock of the test's own: a sleep takes no time but moves it on to the
// deadline, and `late` beyond it, as a sleep that wakes late does; each sleep
// that is not over at once is a wake.
class TestClock final : public WaitClock {
public:
    PaceClock::time_point t{std::chrono::seconds(1000)};
    nanoseconds late{};
    bool open = true;
    int wakes = 0;

    PaceClock::time_point now() override { return t; }
    bool sleep_until(PaceClock::time_point deadline) override {
        if (deadline > t) {
            t = deadline + late;
            ++wakes;
        }
        return open;
    }
};

// When each frame went up and when each woke to run, over `frames` frames in
// the window's order (up, wait, run), frame i taking takes[i % size] from its
// wake to its picture ready, each wait to run waking `late`.
struct Timeline {
    std::vector<PaceClock::time_point> shown, woke;
};

Timeline play(TestClock& clock, FrameSchedule& schedule, int frames, const std::vector<nanoseconds>& takes,
              nanoseconds late = {}) {
    Timeline timeline;
    for (int i = 0; i < frames; ++i) {
        clock.late = {};
        EXPECT_TRUE(schedule.present([&] { timeline.shown.push_back(clock.t); }));
        clock.late = late;
        EXPECT_TRUE(schedule.wait_to_run());
        timeline.woke.push_back(clock.t);
        clock.t += takes[static_cast<size_t>(i) % takes.size()];
    }
    return timeline;
}

// The deadline of frame i after the first, at 60 frames a second.
nanoseconds grid(size_t i) { return nanoseconds(std::llround(static_cast<double>(i) * 1e9 / 60)); }

// Each frame goes up as soon as it is ready: the margin before its deadline
// and as late as the wait to run woke, a period after the last but for the
// difference in those wakes; for frames that take up to 8 ms and waits to
// run that wake up to 1.5 ms late, by its deadline.
TEST(FrameSchedule, EachFrameGoesUpTheMarginBeforeItsDeadline) {
    for (const auto takes : {microseconds(100), microseconds(3000), microseconds(8000)}) {
        for (const auto late : {microseconds(0), microseconds(500), microseconds(1500)}) {
            SCOPED_TRACE(testing::Message()
                         << "takes " << takes.count() << " us, wakes " << late.count() << " us late");
            TestClock clock;
            FrameSchedule schedule(60, clock);
            const Timeline timeline = play(clock, schedule, 300, {takes}, late);
            // The second frame runs before the first's running time is known,
            // and the third's wake may be later than it asks when the second
            // went up late.
            for (size_t i = 3; i < timeline.shown.size(); ++i) {
                const nanoseconds off = timeline.shown[i] - timeline.shown[0] - grid(i);
                ASSERT_EQ(off, nanoseconds(late - FrameSchedule::kWakeMargin)) << "frame " << i;
            }
        }
    }
}

// A frame wakes once: to run, as late before its deadline as the last
// frame's running time and the margin allow, and it goes up without another
// sleep.
TEST(FrameSchedule, EachFrameWakesOnceAsLateAsItCan) {
    for (const auto late : {microseconds(0), microseconds(500)}) {
        SCOPED_TRACE(testing::Message() << "wakes " << late.count() << " us late");
        TestClock clock;
        FrameSchedule schedule(60, clock);
        const nanoseconds takes = microseconds(3000);
        const Timeline timeline = play(clock, schedule, 120, {takes}, late);
        // One wake a frame: each wait to run, and no other sleep.
        EXPECT_EQ(clock.wakes, 120);
        for (size_t i = 3; i < timeline.shown.size(); ++i) {
            const PaceClock::time_point deadline = timeline.shown[0] + grid(i);
            EXPECT_EQ(deadline - timeline.woke[i - 1], takes + FrameSchedule::kWakeMargin - late) << "frame " << i;
        }
    }
}

// A frame quicker than the last would be ready early: it waits for the
// margin before its deadline, so no picture goes up early; one slower than
// the last is up as soon as it is ready, late by what it took longer.
TEST(FrameSchedule, AQuickFrameAfterASlowOneIsNoPictureEarly) {
    TestClock clock;
    FrameSchedule schedule(60, clock);
    const std::vector<nanoseconds> takes{microseconds(1000), microseconds(6000)};
    const Timeline timeline = play(clock, schedule, 120, takes);
    for (size_t i = 3; i < timeline.shown.size(); ++i) {
        // Frame i took takes[i - 1], woken by what frame i - 1 took.
        const nanoseconds took = takes[(i - 1) % 2];
        const nanoseconds last = takes[(i - 2) % 2];
        const nanoseconds off = timeline.shown[i] - timeline.shown[0] - grid(i);
        EXPECT_EQ(off, std::max(took - last, nanoseconds{}) - FrameSchedule::kWakeMargin) << "frame " << i;
    }
}

// The window closed during a wait, to run or before a quick frame goes up:
// nothing more goes up.
TEST(FrameSchedule, ClosedWindowPutsNothingUp) {
    TestClock clock;
    FrameSchedule schedule(60, clock);
    int shown = 0;
    EXPECT_TRUE(schedule.present([&] { ++shown; }));
    EXPECT_TRUE(schedule.wait_to_run());
    clock.t += microseconds(5000);
    EXPECT_TRUE(schedule.present([&] { ++shown; }));
    clock.open = false;
    EXPECT_FALSE(schedule.wait_to_run());
    // Ready at once, 5 ms before the margin: the wait for it ends with the window.
    EXPECT_FALSE(schedule.present([&] { ++shown; }));
    EXPECT_EQ(shown, 2);
}

}  // namespace
}  // namespace platform
