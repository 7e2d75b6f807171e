#include "platform/texture.hpp"

#include <array>
#include <cstring>

#include "platform/palette.hpp"

namespace platform {

namespace {

constexpr uint32_t argb(Rgb c) {
    return 0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
}

// The eight texture pixels of every page byte, leftmost from the high bit:
// 8 KiB, so it stays in the first-level cache while a page goes through.
using EightPixels = std::array<uint32_t, 8>;

constexpr std::array<EightPixels, 256> make_byte_pixels() {
    std::array<EightPixels, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        for (int i = 0; i < 8; ++i) table[byte][i] = (byte >> (7 - i)) & 1 ? argb(kInk) : argb(kBackground);
    }
    return table;
}

constexpr auto kBytePixels = make_byte_pixels();

}  // namespace

void page_to_argb(const Page& page, uint32_t* out, size_t pitch) {
    auto* line = reinterpret_cast<unsigned char*>(out);
    for (int py = 0; py < kScreenHeight; ++py, line += pitch) {
        const uint8_t* row = page.row(py);
        for (int b = 0; b < kRowBytes; ++b) std::memcpy(line + b * sizeof(EightPixels), kBytePixels[row[b]].data(), sizeof(EightPixels));
    }
}

}  // namespace platform
