#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "machine/numbers.hpp"
#include "machine/raster.hpp"

using platform::Page;

namespace {

// Bresenham's all-octant loop, each pixel clipped on its own: what every line
// must draw.
void plot_each_pixel(Page& page, int x1, int y1, int x2, int y2) {
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (int px = x1, py = y1;;) {
        platform::plot(page, px, py);
        if (px == x2 && py == y2) return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            px += sx;
        }
        if (e2 <= dx) {
            err += dx;
            py += sy;
        }
    }
}

int count_pixels(const Page& page) {
    int n = 0;
    for (int py = 0; py < platform::kScreenHeight; ++py)
        for (int px = 0; px < platform::kScreenWidth; ++px) n += page.pixel(px, py);
    return n;
}

}  // namespace

// The fraction must survive to the end of the expression: 303 / 10 - 31 is -0.7 and gives 0,
// whereas cutting 30.3 to 30 first would give -1.
TEST(Coord, RealsTruncateTowardZeroAfterTheWholeExpression) {
    struct Case {
        Extended real;
        int16_t drawn;
    };
    const Case cases[] = {{Extended(2059) / 10, 205},   {Extended(-7) / 10, 0}, {-31.5, -31},
                          {Extended(303) / 10 - 31, 0}, {640.0, 640},           {-0.0, 0}};
    for (const auto& c : cases) EXPECT_EQ(Coord(c.real).value(), c.drawn) << static_cast<double>(c.real);
    // Ints keep their low 16 bits, as 16-bit arithmetic does.
    EXPECT_EQ(Coord(65536 + 7).value(), 7);
    EXPECT_EQ(Coord(32768).value(), -32768);
    // 70000.9 is cut to 70000 and then wraps, 70000 - 65536 = 4464; it is not clamped to 32767.
    EXPECT_EQ(trunc16(Extended(700009) / 10), 4464);
}

TEST(Raster, GroundLineRunsToTheLastColumnAndIsClippedNotWrapped) {
    Page page;
    platform::draw_line(page, 0, 350, 640, 350);
    for (int px = 0; px < 640; ++px) ASSERT_TRUE(page.pixel(px, 350)) << px;
    EXPECT_EQ(count_pixels(page), 640);  // nothing wrapped onto row 351
}

TEST(Raster, LinesIncludeBothEndsInEveryDirection) {
    struct Case {
        int x1, y1, x2, y2, pixels;
    };
    // The count is the longer side plus one: 10,10 to 20,15 spans 10 and 5, so 11 pixels. A gap or
    // a doubled step would change it.
    const Case cases[] = {
        {505, 100, 505, 300, 201},  // gauge upright
        {535, 300, 505, 300, 31},   // drawn right to left
        {10, 10, 20, 15, 11},       // shallow
        {10, 10, 15, 30, 21},       // steep
        {7, 7, 7, 7, 1},            // a point
        {0, 0, 9, 9, 10},           // 45 degrees
    };
    for (const auto& c : cases) {
        Page page;
        platform::draw_line(page, c.x1, c.y1, c.x2, c.y2);
        EXPECT_TRUE(page.pixel(c.x1, c.y1));
        EXPECT_TRUE(page.pixel(c.x2, c.y2));
        EXPECT_EQ(count_pixels(page), c.pixels) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(Raster, ClippedLineKeepsExactlyTheVisiblePixelsOfTheWholeLine) {
    Page whole, clipped;
    // The same slope drawn from inside and from far outside: the part on the
    // page must be the same pixels.
    platform::draw_line(whole, 100, 100, 300, 150);
    // Both lines drop 1 row in 4 columns, and this one passes through 100,100, since 400 columns
    // from its start make 100 rows. A clipper that restarted from a rounded edge point could shift
    // the steps.
    platform::draw_line(clipped, -300, 0, 300, 150);
    for (int px = 100; px <= 300; ++px)
        for (int py = 95; py <= 155; ++py) ASSERT_EQ(whole.pixel(px, py), clipped.pixel(px, py)) << px << "," << py;
    Page off;
    platform::draw_line(off, -50, 410, 700, 500);  // wholly below the page
    platform::draw_line(off, 50, 400, 600, 400);   // the power gauge's lowest row
    EXPECT_EQ(count_pixels(off), 0);
}

TEST(Raster, CircleIsRoundAndSymmetric) {
    Page page;
    platform::draw_circle(page, 380, 320, 30);
    // The ball at rest touches x 350 and 410, y 290 and 350.
    EXPECT_TRUE(page.pixel(350, 320));
    EXPECT_TRUE(page.pixel(410, 320));
    EXPECT_TRUE(page.pixel(380, 290));
    EXPECT_TRUE(page.pixel(380, 350));
    EXPECT_FALSE(page.pixel(380, 320));
    for (int py = 285; py <= 355; ++py)
        for (int px = 345; px <= 415; ++px) {
            // Mirrored about x 380 (760 is twice 380), then about y 320, then with the two offsets
            // swapped: 410,320 must match 380,350.
            ASSERT_EQ(page.pixel(px, py), page.pixel(760 - px, py));
            ASSERT_EQ(page.pixel(px, py), page.pixel(px, 640 - py));
            ASSERT_EQ(page.pixel(px, py), page.pixel(380 + (py - 320), 320 + (px - 380)));
        }
}

TEST(Raster, CircleAcrossTheRightEdgeShowsOnlyItsLeftPart) {
    Page page;
    platform::draw_circle(page, 630, 336, 30);
    Page reference;
    platform::draw_circle(reference, 330, 336, 30);  // the same circle, wholly on the page
    int visible = 0;
    for (int py = 0; py < platform::kScreenHeight; ++py) {
        for (int px = 0; px < platform::kScreenWidth; ++px) {
            // Moving the centre from 330 to 630 shifts columns by 300, and 600 is the circle's
            // leftmost column. Testing px first also keeps px - 300 from going negative.
            bool expect = px >= 600 && reference.pixel(px - 300, py);
            ASSERT_EQ(page.pixel(px, py), expect) << px << "," << py;
            visible += expect;
        }
    }
    EXPECT_GT(visible, 0);
    EXPECT_LT(visible, count_pixels(reference));
}

TEST(Raster, GlyphRowsClipAtEveryEdge) {
    struct Case {
        int px, py, width;
        int first, last;  // columns expected set, from a row of all ones
    };
    // At x -5 the 16 columns run from -5 to 10, so 0 to 10 remain. A first of -1 with a last of -2
    // is an empty range: no column may be set.
    const Case cases[] = {
        {100, 10, 16, 100, 115}, {-5, 10, 16, 0, 10},   {630, 10, 16, 630, 639},
        {3, 10, 8, 3, 10},       {-16, 10, 16, -1, -2}, {640, 10, 16, -1, -2},
    };
    const uint16_t ones = 0xFFFF;
    for (const auto& c : cases) {
        Page page;
        platform::blit_rows(page, c.px, c.py, &ones, 1, c.width);
        for (int px = 0; px < platform::kScreenWidth; ++px) {
            ASSERT_EQ(page.pixel(px, c.py), px >= c.first && px <= c.last) << c.px << " col " << px;
        }
        EXPECT_EQ(count_pixels(page), c.last >= c.first ? c.last - c.first + 1 : 0);
    }
    Page page;
    platform::blit_rows(page, 10, -1, &ones, 1, 16);
    platform::blit_rows(page, 10, 400, &ones, 1, 16);
    EXPECT_EQ(count_pixels(page), 0);
}

TEST(Raster, GlyphCellsKeepOnlyTheirRowsOnThePage) {
    uint16_t rows[16];
    // Bit 15 is the leftmost pixel, so row r sets only the point px + r, py + r.
    for (int r = 0; r < 16; ++r) rows[r] = static_cast<uint16_t>(0x8000u >> r);  // a diagonal
    struct Case {
        int px, py;
        int first_row, end_row;  // glyph rows expected on the page
    };
    // In the last case only row 15 reaches the page, at y 0, but its pixel is at x 645, so nothing
    // is expected. At -3,384 rows 0 to 2 are lost on the left.
    const Case cases[] = {{100, 10, 0, 16}, {100, -5, 5, 16}, {100, 390, 0, 10}, {-3, 384, 3, 16}, {630, -15, 15, 16}};
    for (const auto& c : cases) {
        Page page;
        platform::blit_rows(page, c.px, c.py, rows, 16, 16);
        int expected = 0;
        for (int r = 0; r < 16; ++r) {
            const int px = c.px + r, py = c.py + r;
            const bool on = r >= c.first_row && r < c.end_row && px >= 0 && px < 640;
            if (on) {
                ASSERT_TRUE(page.pixel(px, py)) << c.px << "," << c.py << " row " << r;
            }
            expected += on;
        }
        EXPECT_EQ(count_pixels(page), expected) << c.px << "," << c.py;
    }
}

// Level and upright lines take a shortcut; they must set exactly the pixels
// of plotting them one by one, at every bit position and across every edge.
TEST(Raster, LevelAndUprightLinesMatchPlottingEachPixel) {
    struct Case {
        int x1, y1, x2, y2;
    };
    std::vector<Case> cases = {{-20, 5, 700, 5},   {650, 5, -1, 5},   {-9, 5, -1, 5},      {640, 5, 700, 5},
                               {3, -1, 3, -9},     {3, 395, 3, 420},  {639, -30, 639, 30}, {-1, 0, -1, 399},
                               {640, 0, 640, 399}, {20, 399, 20, 399}};
    // Lengths run from 1 to 24, and both the start and the end fall on each of 16 successive
    // column positions.
    for (int lo = 0; lo < 16; ++lo)
        for (int hi = lo; hi < 24; ++hi) cases.push_back({lo + 8, 7, hi + 8, 7});
    for (const auto& c : cases) {
        Page drawn, plotted;
        platform::draw_line(drawn, c.x1, c.y1, c.x2, c.y2);
        // The bounds are sorted because some cases run right to left or upward. plot is given the
        // off-page points too, so the pages match only if it drops them.
        for (int py = std::min(c.y1, c.y2); py <= std::max(c.y1, c.y2); ++py)
            for (int px = std::min(c.x1, c.x2); px <= std::max(c.x1, c.x2); ++px) platform::plot(plotted, px, py);
        ASSERT_TRUE(drawn.bits == plotted.bits) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

// Slanted lines are clipped once and set as spans: the same pixels as the
// loop above, for every slope both ways round, from inside the page and
// across each edge and corner, and from the ends of 16-bit coordinates.
TEST(Raster, SlantedLinesMatchPlottingEachPixel) {
    struct Case {
        int x1, y1, x2, y2;
    };
    std::vector<Case> cases;
    // Every slope out to 13 pixels each way, from points inside the page,
    // on each edge and corner, and just off them.
    const int anchors[][2] = {{320, 200}, {0, 0},     {639, 0}, {0, 399},   {639, 399}, {0, 200},   {639, 200},
                              {320, 0},   {320, 399}, {-3, -2}, {642, 401}, {-1, 200},  {640, 200}, {320, -1}};
    for (const auto& a : anchors)
        for (int dx = -13; dx <= 13; ++dx)
            for (int dy = -13; dy <= 13; ++dy) cases.push_back({a[0], a[1], a[0] + dx, a[1] + dy});
    // Long lines through the page and across it, and the 16-bit ends.
    const int far[] = {-32768, -1000, -1, 0, 1, 319, 639, 640, 1000, 32767};
    for (const int x1 : far)
        for (const int y1 : far)
            for (const int x2 : {-32768, -17, 300, 655, 32767})
                for (const int y2 : {-32768, -5, 211, 404, 32767}) cases.push_back({x1, y1, x2, y2});
    for (const auto& c : cases) {
        Page drawn, plotted;
        platform::draw_line(drawn, c.x1, c.y1, c.x2, c.y2);
        plot_each_pixel(plotted, c.x1, c.y1, c.x2, c.y2);
        ASSERT_TRUE(drawn.bits == plotted.bits) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

// The changed bytes of a row are from the first to the last that differ,
// wherever in the row they fall (at its ends, at the edges of its eight-byte
// words, one byte alone), and the row shown becomes the new one.
TEST(Raster, ChangedBytesRunFromTheFirstToTheLastThatDiffer) {
    struct Case {
        int first, last;  // the first and last bytes changed, inclusive
    };
    const Case cases[] = {{0, 0}, {79, 79}, {0, 79}, {7, 8}, {8, 15}, {15, 16}, {3, 3}, {9, 70}, {72, 79}, {63, 64}};
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << "bytes " << c.first << " to " << c.last);
        Page page;
        for (size_t i = 0; i < page.bits.size(); ++i) page.bits[i] = static_cast<uint8_t>(i * 37 + 11);
        Page shown = page;
        const int py = 123;
        page.row(py)[c.first] ^= 0x01;
        page.row(py)[c.last] ^= 0x80;
        EXPECT_TRUE(platform::take_changed_bytes(page, shown, py - 1).empty());
        const platform::ByteSpan bytes = platform::take_changed_bytes(page, shown, py);
        EXPECT_EQ(bytes.first, c.first);
        EXPECT_EQ(bytes.end, c.last + 1);
        EXPECT_EQ(shown.bits, page.bits);
        EXPECT_TRUE(platform::take_changed_bytes(page, shown, py).empty());
    }
}
