#include "backends/window/frame_schedule.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace platform {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// A clock of the test's own: a sleep takes no time but moves it on to the
// deadline, and `late` beyond it, as a sleep that wakes late does.
class TestClock final : public WaitClock {
public:
    PaceClock::time_point t{std::chrono::seconds(1000)};
    nanoseconds late{};
    bool open = true;

    PaceClock::time_point now() override { return t; }
    bool sleep_until(PaceClock::time_point deadline) override {
        if (deadline > t) t = deadline + late;
        return open;
    }
};

// When each frame went up and when each began to run, over `frames` frames
// in the window's order (up, wait, run), each frame taking `takes`, the wait
// to run waking `late`.
struct Timeline {
    std::vector<PaceClock::time_point> shown, ran;
};

Timeline play(TestClock& clock, FrameSchedule& schedule, int frames, nanoseconds takes, nanoseconds late = {}) {
    Timeline timeline;
    for (int i = 0; i < frames; ++i) {
        clock.late = {};
        EXPECT_TRUE(schedule.present([&] { timeline.shown.push_back(clock.t); }));
        clock.late = late;
        EXPECT_TRUE(schedule.wait_to_run());
        schedule.run([&] {
            timeline.ran.push_back(clock.t);
            clock.t += takes;
        });
    }
    return timeline;
}

// The deadline of frame i after the first, at 60 frames a second.
nanoseconds grid(size_t i) { return nanoseconds(std::llround(static_cast<double>(i) * 1e9 / 60)); }

// Each frame goes up on its deadline, a period after the last, never
// before it; and, for frames that take up to 8 ms and waits to run that
// wake up to 1.5 ms late, never after it either: the frame was ready.
TEST(FrameSchedule, EachFrameGoesUpOnItsDeadline) {
    for (const auto takes : {microseconds(100), microseconds(3000), microseconds(8000)}) {
        for (const auto late : {microseconds(0), microseconds(500), microseconds(1500)}) {
            SCOPED_TRACE(testing::Message()
                         << "takes " << takes.count() << " us, wakes " << late.count() << " us late");
            TestClock clock;
            FrameSchedule schedule(60, clock);
            const Timeline timeline = play(clock, schedule, 300, takes, late);
            // The second frame runs before the first's running time is known.
            for (size_t i = 2; i < timeline.shown.size(); ++i) {
                const nanoseconds off = timeline.shown[i] - timeline.shown[0] - grid(i);
                ASSERT_GE(off.count(), -1) << "frame " << i << " went up before its deadline";
                ASSERT_LE(off.count(), 1) << "frame " << i << " went up after its deadline";
            }
        }
    }
}

// A frame runs as late as it can: after its frame has gone up, it waits
// until its running time and the margin before the next deadline.
TEST(FrameSchedule, RunsAsLateBeforeItsDeadlineAsItCan) {
    TestClock clock;
    FrameSchedule schedule(60, clock);
    const nanoseconds takes = microseconds(3000);
    const Timeline timeline = play(clock, schedule, 120, takes);
    // From the second frame on, the last frame's running time is known.
    for (size_t i = 2; i < timeline.ran.size(); ++i) {
        const nanoseconds before_deadline = timeline.shown[i] - timeline.ran[i - 1];
        EXPECT_EQ(before_deadline, takes + FrameSchedule::kWakeMargin) << "frame " << i;
    }
}

// The window closed during a wait: nothing more goes up.
TEST(FrameSchedule, ClosedWindowPutsNothingUp) {
    TestClock clock;
    FrameSchedule schedule(60, clock);
    int shown = 0;
    EXPECT_TRUE(schedule.present([&] { ++shown; }));
    clock.open = false;
    EXPECT_FALSE(schedule.wait_to_run());
    EXPECT_FALSE(schedule.present([&] { ++shown; }));
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace platform
