/*
 * Turns a page of one bit a pixel into 32-bit pixels, eight at a time, through a table built at
 * compile time. The first page, and the next one after forget, is converted whole; later ones only
 * where their bytes differ from the page kept.
 */
#include "backends/libretro/frame_pixels.hpp"

#include <algorithm>

#include "machine/palette.hpp"

namespace platform {

namespace {

constexpr uint32_t xrgb(Rgb c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }
static_assert(xrgb(kInk) == kXrgbInk && xrgb(kBackground) == kXrgbBackground);

constexpr auto kBytePixels = byte_pixels<uint32_t>(xrgb);

uint32_t* byte_to_xrgb(uint8_t byte, uint32_t* out) {
    return std::copy(kBytePixels[byte].begin(), kBytePixels[byte].end(), out);
}

}  // namespace

void to_xrgb(const Page& page, XrgbFrame& frame) {
    uint32_t* out = frame.data();
    for (const uint8_t byte : page.bits) out = byte_to_xrgb(byte, out);
}

bool XrgbPicture::show(const Page& page) {
    if (!whole_) {
        to_xrgb(page, frame_);
        shown_ = page;
        whole_ = true;
        return true;
    }
    bool changed = false;
    for (int py = 0; py < kScreenHeight; ++py) {
        const ByteSpan bytes = take_changed_bytes(page, shown_, py);
        if (bytes.empty()) continue;
        changed = true;
        // A byte is 8 pixels: row 2 from byte 3 starts at 2 * 640 + 3 * 8 = 1304.
        uint32_t* out = frame_.data() + py * kScreenWidth + bytes.first * 8;
        for (int b = bytes.first; b < bytes.end; ++b) out = byte_to_xrgb(page.row(py)[b], out);
    }
    return changed;
}

}  // namespace platform
