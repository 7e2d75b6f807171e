#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "backends/window/texture.hpp"
#include "machine/palette.hpp"
#include "machine/raster.hpp"

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kInkArgb = 0xFF000000u | platform::kInk.r << 16 | platform::kInk.g << 8 | platform::kInk.b;

// A page with a pixel at every column of a few rows and a scatter elsewhere,
// so every bit position of a byte is seen set and clear.
platform::Page pattern() {
    platform::Page page;
    for (int px = 0; px < kScreenWidth; ++px) {
        platform::plot(page, px, (px * 7) % kScreenHeight);
        if (px % 3 == 0) platform::plot(page, px, 0);
        if (px % 5 != 0) platform::plot(page, px, kScreenHeight - 1);
    }
    return page;
}

}  // namespace

TEST(Texture, EveryPixelIsInkOrBackgroundAsOnThePage) {
    const platform::Page page = pattern();
    std::vector<uint32_t> texture(kScreenWidth * kScreenHeight, 0x12345678u);
    platform::page_to_argb(page, texture.data());
    for (int py = 0; py < kScreenHeight; ++py) {
        for (int px = 0; px < kScreenWidth; ++px) {
            ASSERT_EQ(texture[py * kScreenWidth + px], page.pixel(px, py) ? kInkArgb : kBlack) << px << "," << py;
        }
    }
}

TEST(Texture, RowsFollowThePitchAndLeaveItsPaddingAlone) {
    const platform::Page page = pattern();
    constexpr int kPitchPixels = kScreenWidth + 24;  // as a texture lock may hand out
    std::vector<uint32_t> texture(kPitchPixels * kScreenHeight, 0x12345678u);
    platform::page_to_argb(page, texture.data(), kPitchPixels * sizeof(uint32_t));
    for (int py = 0; py < kScreenHeight; ++py) {
        for (int px = 0; px < kPitchPixels; ++px) {
            const uint32_t expected = px >= kScreenWidth ? 0x12345678u : page.pixel(px, py) ? kInkArgb : kBlack;
            ASSERT_EQ(texture[py * kPitchPixels + px], expected) << px << "," << py;
        }
    }
}

TEST(ScaledTexture, FactorOneIsPageToArgb) {
    const platform::Page page = pattern();
    constexpr size_t kPitch = (kScreenWidth + 24) * sizeof(uint32_t);
    std::vector<uint32_t> plain(kPitch / sizeof(uint32_t) * kScreenHeight, 0x12345678u), scaled = plain;
    platform::page_to_argb(page, plain.data(), kPitch);
    platform::ScaledPageToArgb(1).write(page, scaled.data(), kPitch);
    EXPECT_EQ(scaled, plain);
}

// Each page pixel becomes a factor x factor block, every row of the texture
// is written, and nothing in a row's padding past 640 x factor pixels.
TEST(ScaledTexture, EveryPagePixelIsASquareBlockAndThePaddingIsLeftAlone) {
    const platform::Page page = pattern();
    constexpr uint32_t kUntouched = 0x12345678u;
    struct Case {
        int factor;
        int padding_pixels;  // as a window surface or a texture lock may hand out
    };
    for (const Case c : {Case{1, 8}, Case{2, 0}, Case{3, 0}, Case{2, 40}, Case{3, 8}, Case{5, 0}}) {
        const int width = kScreenWidth * c.factor, pitch_pixels = width + c.padding_pixels;
        std::vector<uint32_t> texture(static_cast<size_t>(pitch_pixels) * kScreenHeight * c.factor, kUntouched);
        const platform::ScaledPageToArgb to_argb(c.factor);
        ASSERT_EQ(to_argb.factor(), c.factor);
        to_argb.write(page, texture.data(), pitch_pixels * sizeof(uint32_t));
        for (int y = 0; y < kScreenHeight * c.factor; ++y) {
            for (int x = 0; x < pitch_pixels; ++x) {
                const uint32_t expected = x >= width                               ? kUntouched
                                          : page.pixel(x / c.factor, y / c.factor) ? kInkArgb
                                                                                   : kBlack;
                ASSERT_EQ(texture[static_cast<size_t>(y) * pitch_pixels + x], expected)
                    << "factor " << c.factor << " padding " << c.padding_pixels << " at " << x << "," << y;
            }
        }
    }
}

// Pixels that show one page brought up to another: exactly the bytes of the
// rows that differ are written (the others keep a mark no conversion
// writes), the page they show becomes the new one, and the runs of changed
// rows are told with the bytes that changed in them.
TEST(ScaledTexture, AnUpdateWritesOnlyTheChangedRows) {
    const platform::Page before = pattern();
    platform::Page after = before;
    const int changed[] = {0, 1, 57, kScreenHeight - 1};
    for (const int py : changed) after.row(py)[py % platform::kRowBytes] ^= 0x81;
    constexpr uint32_t kUntouched = 0x12345678u;
    for (const int factor : {1, 3}) {
        const int width = kScreenWidth * factor, pitch_pixels = width + 8;
        const size_t pitch = pitch_pixels * sizeof(uint32_t);
        std::vector<uint32_t> updated(static_cast<size_t>(pitch_pixels) * kScreenHeight * factor, kUntouched);
        std::vector<uint32_t> whole = updated;
        const platform::ScaledPageToArgb to_argb(factor);
        platform::Page shown = before;
        std::vector<platform::RowSpan> changed_rows;
        to_argb.update(after, shown, updated.data(), pitch, changed_rows);
        EXPECT_EQ(changed_rows, (std::vector<platform::RowSpan>{
                                    {0, 2, 0, 2}, {57, 58, 57, 58}, {kScreenHeight - 1, kScreenHeight, 79, 80}}))
            << "factor " << factor;
        to_argb.write(after, whole.data(), pitch);
        EXPECT_EQ(shown.bits, after.bits) << "factor " << factor;
        for (int y = 0; y < kScreenHeight * factor; ++y) {
            const int py = y / factor;
            const bool row_changed = std::find(std::begin(changed), std::end(changed), py) != std::end(changed);
            for (int x = 0; x < pitch_pixels; ++x) {
                const size_t at = static_cast<size_t>(y) * pitch_pixels + x;
                const bool byte_changed = row_changed && x < width && x / (8 * factor) == py % platform::kRowBytes;
                ASSERT_EQ(updated[at], byte_changed ? whole[at] : kUntouched)
                    << "factor " << factor << " at " << x << "," << y;
            }
        }
        // Nothing changed since: nothing written.
        std::vector<uint32_t> again(updated.size(), kUntouched);
        changed_rows.clear();
        to_argb.update(after, shown, again.data(), pitch, changed_rows);
        EXPECT_TRUE(std::all_of(again.begin(), again.end(), [](uint32_t p) { return p == kUntouched; }));
        EXPECT_TRUE(changed_rows.empty());
    }
}
