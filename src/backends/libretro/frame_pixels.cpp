/*
 * Expands a page's packed bits into 32-bit pixels, taking the pixels of each byte from a table
 * built at compile time.
 */
#include "backends/libretro/frame_pixels.hpp"

#include <algorithm>

#include "machine/palette.hpp"

namespace platform {

namespace {

constexpr uint32_t xrgb(Rgb c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }
// Stops the build when the palette and the header's constants disagree.
static_assert(xrgb(kInk) == kXrgbInk && xrgb(kBackground) == kXrgbBackground);

constexpr auto kBytePixels = byte_pixels<uint32_t>(xrgb);

}  // namespace

void to_xrgb(const Page& page, XrgbFrame& frame) {
    uint32_t* out = frame.data();
    // copy returns the end of what it wrote, where the next byte's pixels go.
    for (const uint8_t byte : page.bits) out = std::copy(kBytePixels[byte].begin(), kBytePixels[byte].end(), out);
}

}  // namespace platform
