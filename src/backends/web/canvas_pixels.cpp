#include "backends/web/canvas_pixels.hpp"

#include <array>
#include <cstring>

#include "machine/palette.hpp"

namespace platform {

namespace {

// ImageData's red, green, blue and alpha bytes of a colour, as one 32-bit
// pixel in memory order.
using CanvasPixel = std::array<uint8_t, 4>;
constexpr CanvasPixel canvas_pixel(Rgb c) { return {c.r, c.g, c.b, 0xFF}; }
static_assert(sizeof(EightPixels<CanvasPixel>) == 32, "eight pixels of four bytes, no padding");

// The eight canvas pixels of every page byte.
constexpr auto kBytePixels = byte_pixels<CanvasPixel>(canvas_pixel);

}  // namespace

void page_to_rgba(const Page& page, uint8_t* rgba) {
    for (const uint8_t byte : page.bits) {
        std::memcpy(rgba, kBytePixels[byte].data(), sizeof(EightPixels<CanvasPixel>));
        rgba += sizeof(EightPixels<CanvasPixel>);
    }
}

CanvasRows update_rgba(const Page& page, Page& shown, uint8_t* rgba) {
    constexpr size_t kByteBytes = sizeof(EightPixels<CanvasPixel>);
    CanvasRows rows;
    for (int py = 0; py < kScreenHeight; ++py) {
        const ByteSpan bytes = take_changed_bytes(page, shown, py);
        if (bytes.empty()) continue;
        const uint8_t* row = page.row(py);
        uint8_t* line = rgba + static_cast<size_t>(py) * kRowBytes * kByteBytes;
        for (int b = bytes.first; b < bytes.end; ++b)
            std::memcpy(line + b * kByteBytes, kBytePixels[row[b]].data(), kByteBytes);
        if (rows.empty()) rows.first = py;
        rows.end = py + 1;
    }
    return rows;
}

}  // namespace platform
