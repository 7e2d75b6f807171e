#include "backends/web/display_pace.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "backends/web/canvas_pixels.hpp"
#include "machine/raster.hpp"

namespace platform {
namespace {

// The display frames (at `hz`, starting at 1000 ms) that show a game frame,
// over `seconds`.
std::vector<double> shown(double fps, double hz, double seconds) {
    DisplayPace pace(fps);
    std::vector<double> at;
    for (int i = 0; i < hz * seconds; ++i) {
        const double t = 1000 + i * 1000 / hz;
        if (pace.frames_at(t) > 0) at.push_back(t);
    }
    return at;
}

// 60 frames a second on 60, 120 and 144 Hz screens: on average exactly the
// game's rate, each frame one or two display frames after the last.
TEST(DisplayPace, KeepsTheGamesRateOnAnyScreen) {
    for (const double hz : {60.0, 120.0, 144.0, 75.0}) {
        SCOPED_TRACE(hz);
        const std::vector<double> at = shown(60, hz, 10);
        EXPECT_NEAR(static_cast<double>(at.size()), 600, 1);
        for (size_t i = 1; i < at.size(); ++i) {
            EXPECT_GT(at[i] - at[i - 1], 1000 / hz / 2);
            EXPECT_LT(at[i] - at[i - 1], 1000 / 60.0 + 1000 / hz);
        }
    }
    EXPECT_EQ(shown(30, 60, 10).size(), 300u);
}

// A display frame a little early (the browser's clock jitters) still shows
// the frame due; none is skipped.
TEST(DisplayPace, JitterSkipsNoFrame) {
    DisplayPace pace(60);
    EXPECT_EQ(pace.frames_at(0), 1u);
    for (int i = 1; i < 600; ++i) EXPECT_EQ(pace.frames_at(i * 1000 / 60.0 + (i % 2 ? -2 : 2)), 1u) << i;
}

// After a hidden tab (no display frames for ten seconds) one frame is shown
// and the pace goes on at its rate: no burst to catch up.
TEST(DisplayPace, NoBurstAfterAStall) {
    DisplayPace pace(60);
    double t = 0;
    for (int i = 0; i < 60; ++i, t += 1000 / 60.0) EXPECT_EQ(pace.frames_at(t), 1u);
    t += 10'000;
    EXPECT_EQ(pace.frames_at(t), 1u);
    uint64_t run_next_120hz = 0;
    for (int i = 1; i <= 24; ++i) run_next_120hz += pace.frames_at(t + i * 1000 / 120.0);
    EXPECT_EQ(run_next_120hz, 12u);
}

// The page's first frame runs as it starts, outside any display frame: the
// first display frame, a moment later, is no measure of the screen's, and a
// faster game still runs its frames each display frame after.
TEST(DisplayPace, AFirstFrameOutsideTheDisplayFramesIsNoMeasureOfThem) {
    for (const double fps : {60.0, 120.0}) {
        SCOPED_TRACE(fps);
        DisplayPace pace(fps);
        pace.start_at(1000);
        uint64_t run = 1 + pace.frames_at(1001);
        for (int i = 1; i <= 60; ++i) run += pace.frames_at(1001 + i * 1000 / 60.0);
        EXPECT_NEAR(static_cast<double>(run), fps + 1, 1);
    }
}

// A busy machine's display frames: now and then one late and the next right
// after it. A game faster than the screen still keeps its rate; the quick
// one is not taken for the screen's own frame, which would make every frame
// after a stall.
TEST(DisplayPace, AQuickDisplayFrameAfterALateOneIsNoMeasureOfTheScreen) {
    DisplayPace pace(120);
    uint64_t run = pace.frames_at(1000);
    double t = 1000;
    for (int i = 1; i <= 600; ++i) {
        const double length = i % 20 == 0 ? 30 : i % 20 == 1 ? 1000 / 30.0 - 30 : 1000 / 60.0;
        t += length;
        run += pace.frames_at(t);
    }
    EXPECT_NEAR(static_cast<double>(run), (t - 1000) * 120 / 1000 + 1, 3);
}

// A game faster than the screen runs as many frames each display frame as
// its rate asks, so that it keeps its own rate; after a stall, no more than
// a display frame's worth.
TEST(DisplayPace, FasterThanTheScreenRunsSeveralFramesADisplayFrame) {
    struct Case {
        double fps, hz;
        uint64_t each;  // frames run in each display frame once going
    };
    for (const Case& c : {Case{120, 60, 2}, Case{240, 60, 4}, Case{240, 144, 2}, Case{1000, 60, 17}, Case{60, 60, 1}}) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps at " << c.hz << " Hz");
        DisplayPace pace(c.fps);
        uint64_t run = 0;
        uint64_t most = 0, least = UINT64_MAX;
        for (int i = 0; i < c.hz * 10; ++i) {
            const uint64_t n = pace.frames_at(1000 + i * 1000 / c.hz);
            run += n;
            if (i >= 2) {
                most = std::max(most, n);
                least = std::min(least, n);
            }
        }
        EXPECT_NEAR(static_cast<double>(run), c.fps * 10, c.each);
        EXPECT_LE(most, c.each);
        EXPECT_GE(least + 1, c.each);
        const double stalled = 1000 + c.hz * 10 * 1000 / c.hz + 10'000;
        EXPECT_EQ(pace.frames_at(stalled), 1u) << "no burst after a stall";
        EXPECT_LE(pace.frames_at(stalled + 1000 / c.hz), c.each);
    }
}

// Several frames in one display frame each have a deadline of their own,
// on the grid: each takes in the keys of its own period. A display frame a
// busy machine made late by a tenth of a second runs the frames due since,
// and only a stall runs one, its deadline the last of the stall's.
TEST(DisplayPace, EachFrameOfADisplayFrameHasItsOwnDeadline) {
    DisplayPace pace(120);
    pace.start_at(1000);
    EXPECT_EQ(pace.deadline_of(0, 1), 1000);
    double t = 1000;
    for (int i = 1; i <= 60; ++i) {
        t += 1000 / 60.0;
        const uint64_t due = pace.frames_at(t);
        ASSERT_EQ(due, 2u) << i;
        EXPECT_DOUBLE_EQ(pace.deadline_of(0, due), 1000 + (2 * i - 1) * 1000 / 120.0);
        EXPECT_DOUBLE_EQ(pace.deadline_of(1, due), 1000 + 2 * i * 1000 / 120.0);
    }
    t += 100;
    const uint64_t late = pace.frames_at(t);
    EXPECT_EQ(late, 12u) << "a tenth of a second late";
    EXPECT_NEAR(pace.deadline_of(late - 1, late), t, 1e-9);
    EXPECT_NEAR(pace.deadline_of(0, late), t - 11 * 1000 / 120.0, 1e-9);
    t += 1000;
    EXPECT_EQ(pace.frames_at(t), 1u) << "a stall";
    EXPECT_NEAR(pace.deadline_of(0, 1), t, 1000 / 120.0);
}

TEST(CanvasPixels, EachPagePixelIsInkOrBackgroundOpaque) {
    Page page;
    draw_line(page, 0, 0, 639, 399);
    draw_circle(page, 320, 200, 30);
    std::vector<uint8_t> rgba(kCanvasBytes);
    page_to_rgba(page, rgba.data());
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * kScreenWidth + x) * 4];
            const uint8_t v = page.pixel(x, y) ? 0xEE : 0x00;
            ASSERT_EQ(p[0], v) << x << "," << y;
            ASSERT_EQ(p[1], v);
            ASSERT_EQ(p[2], v);
            ASSERT_EQ(p[3], 0xFF);
        }
    }
}

TEST(CanvasPixels, AnUpdateWritesOnlyTheRowsThatChangedAndSaysWhich) {
    Page was;
    draw_line(was, 0, 0, 639, 399);
    std::vector<uint8_t> rgba(kCanvasBytes);
    page_to_rgba(was, rgba.data());
    Page now = was;
    draw_circle(now, 320, 200, 30);
    int first = -1, last = -1;
    for (int y = 0; y < kScreenHeight; ++y) {
        if (std::memcmp(was.row(y), now.row(y), kRowBytes) == 0) continue;
        if (first < 0) first = y;
        last = y;
    }
    Page shown = was;
    EXPECT_EQ(update_rgba(now, shown, rgba.data()), (CanvasRows{first, last + 1}));
    std::vector<uint8_t> whole(kCanvasBytes);
    page_to_rgba(now, whole.data());
    EXPECT_EQ(rgba, whole);
    EXPECT_EQ(shown.bits, now.bits);
    EXPECT_TRUE(update_rgba(now, shown, rgba.data()).empty()) << "nothing changed since";
}

}  // namespace
}  // namespace platform
