#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/palette.hpp"
#include "platform/raster.hpp"
#include "platform/texture.hpp"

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
