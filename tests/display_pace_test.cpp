#include "backends/web/display_pace.hpp"

#include <gtest/gtest.h>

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
        if (pace.shows(t)) at.push_back(t);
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
    EXPECT_TRUE(pace.shows(0));
    for (int i = 1; i < 600; ++i) EXPECT_TRUE(pace.shows(i * 1000 / 60.0 + (i % 2 ? -2 : 2))) << i;
}

// After a hidden tab (no display frames for ten seconds) one frame is shown
// and the pace goes on at its rate: no burst to catch up.
TEST(DisplayPace, NoBurstAfterAStall) {
    DisplayPace pace(60);
    double t = 0;
    for (int i = 0; i < 60; ++i, t += 1000 / 60.0) EXPECT_TRUE(pace.shows(t));
    t += 10'000;
    EXPECT_TRUE(pace.shows(t));
    int shown_next_120hz = 0;
    for (int i = 1; i <= 24; ++i) shown_next_120hz += pace.shows(t + i * 1000 / 120.0);
    EXPECT_EQ(shown_next_120hz, 12);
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

}  // namespace
}  // namespace platform
