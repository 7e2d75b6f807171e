#include "backends/window/layout.hpp"

#include <gtest/gtest.h>

namespace platform {

void PrintTo(const PixelRect& r, std::ostream* os) { *os << r.w << "x" << r.h << " at " << r.x << "," << r.y; }

namespace {

// An output of w x h and where the picture goes in it.
struct Case {
    int w, h;
    bool aspect_4_3;
    PixelRect expected;
};

template <size_t N>
void expect_places(PixelRect (*place)(int, int, bool), const Case (&cases)[N]) {
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.aspect_4_3 ? " 4:3" : ""));
        EXPECT_EQ(place(c.w, c.h, c.aspect_4_3), c.expected);
    }
}

TEST(WindowLayout, PictureAtTheLargestWholeFactorCentred) {
    const Case cases[] = {
        {640, 400, false, {0, 0, 640, 400}},
        {1280, 800, false, {0, 0, 1280, 800}},
        {1279, 800, false, {319, 200, 640, 400}},  // one pixel short of 2x
        {1920, 1080, false, {320, 140, 1280, 800}},
        {3840, 2160, false, {320, 80, 3200, 2000}},  // 5x: the height decides
        {2560, 1600, false, {0, 0, 2560, 1600}},     // a HiDPI drawable of a 2x window
        {1000, 700, false, {180, 150, 640, 400}},
        // 4:3: the picture is 640 x 480 at factor 1.
        {640, 480, true, {0, 0, 640, 480}},
        {1920, 1080, true, {320, 60, 1280, 960}},
        {1280, 800, true, {320, 160, 640, 480}},
    };
    expect_places(picture_rect, cases);
}

TEST(WindowLayout, TooSmallForFactorOneKeepsTheShape) {
    EXPECT_EQ(picture_rect(320, 300, false), (PixelRect{0, 50, 320, 200}));
    EXPECT_EQ(picture_rect(320, 240, true), (PixelRect{0, 0, 320, 240}));
    EXPECT_EQ(picture_rect(1, 1, false), (PixelRect{0, 0, 1, 1}));
}

TEST(WindowLayout, FittedPictureFillsTheLimitingSideCentred) {
    const Case cases[] = {
        {1366, 768, false, {68, 0, 1229, 768}},  // 1.92 x: the height decides
        {1366, 768, true, {171, 0, 1024, 768}},
        {1280, 800, false, {0, 0, 1280, 800}},  // a whole factor where it falls on one
        {1200, 740, false, {8, 0, 1184, 740}},
        {1000, 700, true, {33, 0, 933, 700}},
        {1278, 776, false, {18, 0, 1242, 776}},
        {320, 300, false, {0, 50, 320, 200}},
        {1, 1, false, {0, 0, 1, 1}},
    };
    expect_places(fitted_rect, cases);
}

TEST(WindowLayout, LargestScaleThatFitsTheDesktop) {
    EXPECT_EQ(largest_fitting_scale(1600, 1000, false), 2);  // 1920 x 1200 does not fit
    EXPECT_EQ(largest_fitting_scale(1920, 1200, false), 3);
    EXPECT_EQ(largest_fitting_scale(3840, 2160, false), 5);
    EXPECT_EQ(largest_fitting_scale(3840, 2160, true), 4);  // 2400 rows do not fit
    EXPECT_EQ(largest_fitting_scale(600, 380, false), 1);   // not even once: 1 all the same
}

}  // namespace
}  // namespace platform
