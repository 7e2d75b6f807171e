#include "backends/window/help_screen.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "machine/font.hpp"

namespace platform {
namespace {

int text_width(const std::string& sjis) {
    int width = 0;
    for (const auto* s = reinterpret_cast<const unsigned char*>(sjis.c_str()); *s != 0;) {
        const SjisChar c = decode_sjis(s);
        width += c.width;
        s += c.bytes;
    }
    return width;
}

// Every line fits inside the box, which leaves the picture's edges and the
// rows above and below it as they were; the box itself is cleared of the
// picture and holds the text.
TEST(HelpScreen, OverThePictureInABox) {
    const HelpScreen help;
    ASSERT_FALSE(help.lines().empty());
    for (const std::string& line : help.lines()) EXPECT_LE(text_width(line), 560) << line;
    Page picture;
    std::memset(picture.bits.data(), 0xFF, picture.bits.size());
    Page shown;
    help.draw_over(picture, shown);
    int kept_rows = 0, boxed_rows = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        const bool whole = std::memcmp(shown.row(y), picture.row(y), kRowBytes) == 0;
        kept_rows += whole;
        boxed_rows += !whole;
        EXPECT_EQ(shown.row(y)[0], 0xFF) << "row " << y << ": the picture's left edge is covered";
        EXPECT_EQ(shown.row(y)[kRowBytes - 1], 0xFF) << "row " << y << ": the picture's right edge is covered";
    }
    EXPECT_GT(kept_rows, 0);
    EXPECT_GE(boxed_rows, static_cast<int>(help.lines().size()) * kCellHeight);
    // Inside the box the ink is the text's and the frame's: far less than
    // the picture's.
    long ink = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int b = 4; b < kRowBytes - 4; ++b) ink += __builtin_popcount(shown.row(y)[b]);
    }
    EXPECT_LT(ink, kept_rows * (kRowBytes - 8) * 8 + boxed_rows * (kRowBytes - 8) * 8 / 4);
}

}  // namespace
}  // namespace platform
