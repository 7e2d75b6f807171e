#include "backends/window/sharp_page.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "backends/window/texture.hpp"
#include "e2e/box_filter.hpp"
#include "machine/palette.hpp"

namespace platform {
namespace {

// A page of strokes of every width and gap: lines one to three pixels
// thick, a checkerboard, single pixels.
Page strokes() {
    Page page;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool ink = (y < 100 && x % 7 < (y / 25) % 3 + 1) || (y >= 100 && y < 200 && (x + y) % 2 == 0) ||
                             (y >= 200 && y % 5 == 0 && x % 3 == 0) || (y >= 300 && x % 11 == 0 && y % 4 < 2);
            if (ink) plot(page, x, y);
        }
    }
    return page;
}

struct Picture {
    int w, h;
    std::vector<uint32_t> pixels;
    explicit Picture(const SharpPageToArgb& to_argb)
        : w(to_argb.width()), h(to_argb.height()), pixels(static_cast<size_t>(w) * h) {}
    size_t pitch() const { return static_cast<size_t>(w) * sizeof(uint32_t); }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
};

// At sizes of both shapes that fall on no whole factor, the picture
// box-filtered back to 640 x 400 is the page, pixel for pixel.
TEST(SharpPage, BoxFilteredBackIsThePage) {
    const Page page = strokes();
    const int sizes[][2] = {{1229, 768}, {1024, 768}, {1242, 776}, {933, 700}, {2048, 1536}, {1000, 625}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1]);
        SharpPageToArgb to_argb(size[0], size[1]);
        Picture picture(to_argb);
        to_argb.write(page, picture.pixels.data(), picture.pitch());
        const auto ink_at = [&](int x, int y) { return ((picture.at(x, y) >> 8) & 0xFF) / double(kInk.g); };
        const auto page_ink = [&](int x, int y) { return (page.row(y)[x / 8] >> (7 - x % 8) & 1) != 0; };
        EXPECT_EQ(renda_test::box_filtered_differences({0, 0, picture.w, picture.h},
                                                       {0, 0, kScreenWidth, kScreenHeight}, ink_at, page_ink),
                  0);
    }
}

// Sharp: a window pixel is its page pixel's colour, but where it lies across
// the edge of two; so at 1.92 times, at most one window row or column in
// each page row or column is a blend.
TEST(SharpPage, BlendsOnlyAcrossEdges) {
    Page page;
    for (int x = 0; x < kScreenWidth; ++x) plot(page, x, 100);
    for (int y = 0; y < kScreenHeight; ++y) plot(page, 300, y);
    SharpPageToArgb to_argb(1229, 768);
    Picture picture(to_argb);
    to_argb.write(page, picture.pixels.data(), picture.pitch());
    const uint32_t ink = 0xFF000000u | kInk.r << 16 | kInk.g << 8 | kInk.b, background = 0xFF000000u;
    int blended_rows = 0, ink_rows = 0;
    for (int y = 0; y < picture.h; ++y) {
        const uint32_t c = picture.at(10, y);
        blended_rows += c != ink && c != background;
        ink_rows += c == ink;
    }
    EXPECT_LE(blended_rows, 2);
    EXPECT_GE(ink_rows, 1);
    int blended_columns = 0;
    for (int x = 0; x < picture.w; ++x) {
        const uint32_t c = picture.at(x, 10);
        blended_columns += c != ink && c != background;
    }
    EXPECT_LE(blended_columns, 2);
}

// At a whole factor it is the whole-factor picture exactly.
TEST(SharpPage, AtAWholeFactorTheBlocksExactly) {
    const Page page = strokes();
    SharpPageToArgb to_argb(1280, 800);
    Picture picture(to_argb);
    to_argb.write(page, picture.pixels.data(), picture.pitch());
    std::vector<uint32_t> blocks(picture.pixels.size());
    ScaledPageToArgb(2).write(page, blocks.data(), picture.pitch());
    EXPECT_EQ(picture.pixels, blocks);
}

// Updated from one page to the next, the picture is the next page's, and
// every window pixel that changed lies in a band said to have changed.
TEST(SharpPage, UpdateWritesWhatChangedAndSaysWhere) {
    const Page before = strokes();
    Page after = before;
    for (int x = 37; x < 90; ++x) plot(after, x, 3);
    for (int y = 150; y < 260; ++y) plot(after, 601, y);
    after.row(399)[0] = 0;
    // Down to a size that shows no more than every fourth page pixel.
    for (const auto& size : {std::pair{1229, 768}, std::pair{1024, 768}, std::pair{700, 437}, std::pair{150, 90}}) {
        SCOPED_TRACE(testing::Message() << size.first << "x" << size.second);
        SharpPageToArgb to_argb(size.first, size.second);
        Picture updated(to_argb), written(to_argb), old(to_argb);
        to_argb.write(before, old.pixels.data(), old.pitch());
        updated.pixels = old.pixels;
        Page shown = before;
        std::vector<PixelRect> bands;
        to_argb.update(after, shown, updated.pixels.data(), updated.pitch(), bands);
        to_argb.write(after, written.pixels.data(), written.pitch());
        EXPECT_EQ(updated.pixels, written.pixels);
        EXPECT_EQ(shown.bits, after.bits);
        for (int y = 0; y < old.h; ++y) {
            for (int x = 0; x < old.w; ++x) {
                if (old.at(x, y) == written.at(x, y)) continue;
                const bool inside = std::any_of(bands.begin(), bands.end(), [&](const PixelRect& b) {
                    return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
                });
                ASSERT_TRUE(inside) << "pixel " << x << "," << y << " changed outside every band";
            }
        }
        // Only what changed: the bands are a small part of the picture.
        long area = 0;
        for (const PixelRect& b : bands) area += static_cast<long>(b.w) * b.h;
        EXPECT_LT(area, static_cast<long>(old.w) * old.h / 4);
        bands.clear();
        to_argb.update(after, shown, updated.pixels.data(), updated.pitch(), bands);
        EXPECT_TRUE(bands.empty());
    }
}

// So small that some page bytes show in no window column (30 columns for
// 80 bytes): a change of one of those and the next still reaches the
// columns that show the next.
TEST(SharpPage, UpdateWhereSomeBytesAreUnseen) {
    Page before, after;
    for (int x = 16; x < 32; ++x) plot(after, x, 200);  // bytes 2 and 3
    SharpPageToArgb to_argb(30, 400);
    Picture updated(to_argb), written(to_argb);
    to_argb.write(before, updated.pixels.data(), updated.pitch());
    Page shown = before;
    std::vector<PixelRect> bands;
    to_argb.update(after, shown, updated.pixels.data(), updated.pitch(), bands);
    to_argb.write(after, written.pixels.data(), written.pitch());
    EXPECT_NE(written.pixels, std::vector<uint32_t>(written.pixels.size(), 0xFF000000u));
    EXPECT_EQ(updated.pixels, written.pixels);
}

}  // namespace
}  // namespace platform
