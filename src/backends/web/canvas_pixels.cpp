#include "backends/web/canvas_pixels.hpp"

#include <array>
#include <cstring>

#include "machine/palette.hpp"

namespace platform {

namespace {

// The 32 bytes of the eight pixels of every page byte, leftmost from the high
// bit: 8 KiB, made once.
using EightPixels = std::array<uint8_t, 32>;

constexpr std::array<EightPixels, 256> make_byte_pixels() {
    std::array<EightPixels, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        for (int i = 0; i < 8; ++i) {
            const Rgb c = (byte >> (7 - i)) & 1 ? kInk : kBackground;
            table[byte][4 * i] = c.r;
            table[byte][4 * i + 1] = c.g;
            table[byte][4 * i + 2] = c.b;
            table[byte][4 * i + 3] = 0xFF;
        }
    }
    return table;
}

constexpr auto kBytePixels = make_byte_pixels();

}  // namespace

void page_to_rgba(const Page& page, uint8_t* rgba) {
    for (const uint8_t byte : page.bits) {
        std::memcpy(rgba, kBytePixels[byte].data(), sizeof(EightPixels));
        rgba += sizeof(EightPixels);
    }
}

}  // namespace platform
