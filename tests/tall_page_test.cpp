#include "backends/window/tall_page.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "machine/palette.hpp"

namespace platform {
namespace {

// The window's pixels of a page whose only ink is row `ink_row`, at factor.
std::vector<uint32_t> tall_pixels(int factor, int ink_row, const TallPageToArgb& to_argb) {
    Page page;
    for (int b = 0; b < kRowBytes; ++b) page.row(ink_row)[b] = 0xFF;
    std::vector<uint32_t> pixels(static_cast<size_t>(kScreenWidth) * factor * to_argb.height());
    to_argb.write(page, pixels.data(), kScreenWidth * factor * sizeof(uint32_t));
    return pixels;
}

// Every page row weighs 1.2 x factor window rows of ink, whichever of the
// five phases of the 5-to-6 pattern it falls on: no stroke looks thicker.
TEST(TallPage, EveryRowWeighsTheSame) {
    for (const int factor : {1, 2, 3, 4, 5}) {
        const TallPageToArgb to_argb(factor);
        ASSERT_EQ(to_argb.height(), 480 * factor);
        for (const int row : {100, 101, 102, 103, 104, 255}) {
            const std::vector<uint32_t> pixels = tall_pixels(factor, row, to_argb);
            double weight = 0;
            for (int wy = 0; wy < to_argb.height(); ++wy) {
                weight += ((pixels[static_cast<size_t>(wy) * kScreenWidth * factor] >> 8) & 0xFF) / double(kInk.g);
            }
            EXPECT_NEAR(weight, 1.2 * factor, 0.02) << "factor " << factor << ", row " << row;
        }
    }
}

// Where 1.2 x factor is whole, no row is blended: each page row is six
// whole window rows at factor 5.
TEST(TallPage, WholeRowsWhereTheFactorAllows) {
    const TallPageToArgb to_argb(5);
    const std::vector<uint32_t> pixels = tall_pixels(5, 101, to_argb);
    const uint32_t ink = 0xFF000000u | kInk.r << 16 | kInk.g << 8 | kInk.b;
    for (int wy = 0; wy < to_argb.height(); ++wy) {
        const uint32_t want = wy / 6 == 101 ? ink : 0xFF000000u;
        EXPECT_EQ(pixels[static_cast<size_t>(wy) * kScreenWidth * 5 + 17], want) << "window row " << wy;
    }
}

// An update writes just the window rows that show a changed page row.
TEST(TallPage, AnUpdateWritesOnlyTheRowsOfChangedPageRows) {
    TallPageToArgb to_argb(2);
    const size_t pitch = kScreenWidth * 2 * sizeof(uint32_t);
    std::vector<uint32_t> pixels(static_cast<size_t>(kScreenWidth) * 2 * to_argb.height(), 0x12345678u);
    Page shown, page;
    page.row(200)[3] = 0x80;
    std::vector<RowSpan> changed;
    to_argb.update(page, shown, pixels.data(), pitch, changed);
    EXPECT_EQ(shown.bits, page.bits);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].first, 480);  // 2.4 rows a page row: rows 480 to 482 show page row 200
    EXPECT_EQ(changed[0].end, 483);
    for (int wy = 0; wy < to_argb.height(); ++wy) {
        const bool written = wy >= changed[0].first && wy < changed[0].end;
        EXPECT_EQ(pixels[static_cast<size_t>(wy) * kScreenWidth * 2] != 0x12345678u, written) << "window row " << wy;
    }
}

}  // namespace
}  // namespace platform
