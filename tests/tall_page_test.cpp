#include "backends/window/tall_page.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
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

// The window row as the picture is defined: each pixel one of the row's four
// colours by the ink of the two page pixels it shows, bit by bit.
uint32_t reference_pixel(const Page& page, int factor, int wy, int wx) {
    const int per_page_row = 6 * factor;
    const int top = wy * 5 / per_page_row;
    const int past_top = (wy + 1) * 5 - (top + 1) * per_page_row;
    const int bottom = past_top > 0 ? top + 1 : top;
    const int weight = past_top > 0 ? (past_top * 256 + 2) / 5 : 0;
    const int px = wx / factor, bit = 7 - px % 8;
    const bool top_ink = (page.row(top)[px / 8] >> bit) & 1, bottom_ink = (page.row(bottom)[px / 8] >> bit) & 1;
    const Rgb a = top_ink ? kInk : kBackground, b = bottom_ink ? kInk : kBackground;
    const auto mix = [weight](uint8_t x, uint8_t y) {
        return static_cast<uint32_t>((x * (256 - weight) + y * weight + 128) >> 8);
    };
    return 0xFF000000u | mix(a.r, b.r) << 16 | mix(a.g, b.g) << 8 | mix(a.b, b.b);
}

// A page of every byte value in every column, differing from row to row.
Page mixed_page(unsigned seed) {
    Page page;
    for (int py = 0; py < kScreenHeight; ++py) {
        for (int b = 0; b < kRowBytes; ++b)
            page.row(py)[b] = static_cast<uint8_t>((py * 37 + b * 11 + seed) * 2654435761u >> 24);
    }
    return page;
}

// The tables give every pixel the definition gives it, blended rows and
// repeated ones, at factors with and without blended rows, into a window
// whose rows are wider than the picture.
TEST(TallPage, WritesEveryPixelAsDefined) {
    for (const int factor : {1, 2, 3, 5}) {
        const TallPageToArgb to_argb(factor);
        const Page page = mixed_page(factor);
        const int width = kScreenWidth * factor, pitch_pixels = width + 24;
        std::vector<uint32_t> pixels(static_cast<size_t>(pitch_pixels) * to_argb.height(), 0x12345678u);
        to_argb.write(page, pixels.data(), pitch_pixels * sizeof(uint32_t));
        for (int wy = 0; wy < to_argb.height(); ++wy) {
            for (int wx = 0; wx < pitch_pixels; ++wx) {
                const uint32_t want = wx < width ? reference_pixel(page, factor, wy, wx) : 0x12345678u;
                ASSERT_EQ(pixels[static_cast<size_t>(wy) * pitch_pixels + wx], want)
                    << "factor " << factor << ", window row " << wy << ", column " << wx;
            }
        }
    }
}

// An update writes just the bytes that changed, in the window rows that show
// them, and sends those bands: at factor 2 page row 200 is window rows 480
// to 482, and rows 198 and 199 share window row 477, blended.
TEST(TallPage, AnUpdateWritesAndSendsOnlyTheChangedBytesOfTheirRows) {
    constexpr uint32_t kUntouched = 0x12345678u;
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> changes;  // page row, byte
        std::vector<RowSpan> bands;                // window rows and page bytes
    };
    const Case cases[] = {
        {"one byte", {{200, 3}}, {{480, 483, 3, 4}}},
        {"two bytes of one row", {{200, 3}, {200, 70}}, {{480, 483, 3, 71}}},
        {"rows that share a blended window row", {{198, 10}, {199, 20}}, {{475, 480, 10, 21}}},
        {"rows apart", {{0, 0}, {399, 79}}, {{0, 3, 0, 1}, {957, 960, 79, 80}}},
    };
    const int width = kScreenWidth * 2;
    const size_t pitch = width * sizeof(uint32_t);
    for (const Case& c : cases) {
        TallPageToArgb to_argb(2);
        const Page before = mixed_page(7);
        Page page = before;
        for (const auto& [row, byte] : c.changes) page.row(row)[byte] ^= 0x5A;
        std::vector<uint32_t> old_picture(static_cast<size_t>(width) * to_argb.height());
        std::vector<uint32_t> new_picture(old_picture.size());
        to_argb.write(before, old_picture.data(), pitch);
        to_argb.write(page, new_picture.data(), pitch);

        // Over the picture of the page before: the new picture, and every
        // pixel that differs inside a band sent.
        Page shown = before;
        std::vector<uint32_t> updated = old_picture;
        std::vector<RowSpan> changed;
        to_argb.update(page, shown, updated.data(), pitch, changed);
        EXPECT_EQ(shown.bits, page.bits) << c.what;
        EXPECT_EQ(changed, c.bands) << c.what;
        ASSERT_EQ(updated, new_picture) << c.what;
        for (int wy = 0; wy < to_argb.height(); ++wy) {
            for (int wx = 0; wx < width; ++wx) {
                const size_t at = static_cast<size_t>(wy) * width + wx;
                const bool sent = std::any_of(changed.begin(), changed.end(), [&](const RowSpan& band) {
                    return wy >= band.first && wy < band.end && wx / 16 >= band.first_byte && wx / 16 < band.end_byte;
                });
                ASSERT_TRUE(sent || old_picture[at] == new_picture[at])
                    << c.what << ": window row " << wy << ", column " << wx << " changed but is not sent";
            }
        }

        // Over pixels of no page: nothing written outside the bands.
        shown = before;
        std::vector<uint32_t> marked(old_picture.size(), kUntouched);
        changed.clear();
        to_argb.update(page, shown, marked.data(), pitch, changed);
        for (int wy = 0; wy < to_argb.height(); ++wy) {
            for (int wx = 0; wx < width; ++wx) {
                const bool sent = std::any_of(changed.begin(), changed.end(), [&](const RowSpan& band) {
                    return wy >= band.first && wy < band.end && wx / 16 >= band.first_byte && wx / 16 < band.end_byte;
                });
                const size_t at = static_cast<size_t>(wy) * width + wx;
                ASSERT_TRUE(sent || marked[at] == kUntouched) << c.what << ": window row " << wy << ", column " << wx;
            }
        }

        // Nothing changed since: nothing written, nothing to send.
        changed.clear();
        std::vector<uint32_t> again(old_picture.size(), kUntouched);
        to_argb.update(page, shown, again.data(), pitch, changed);
        EXPECT_TRUE(changed.empty()) << c.what;
        EXPECT_TRUE(std::all_of(again.begin(), again.end(), [](uint32_t p) { return p == kUntouched; })) << c.what;
    }
}

}  // namespace
}  // namespace platform
