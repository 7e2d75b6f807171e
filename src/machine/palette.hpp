// The two colours of the screen: background colour 0 and the one drawing
// colour, a light grey-white as on a PC-98 monitor. They never change.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

struct Rgb {
    uint8_t r, g, b;
};

inline constexpr Rgb kBackground{0x00, 0x00, 0x00};
inline constexpr Rgb kInk{0xEE, 0xEE, 0xEE};

// The eight pixels of a page byte, leftmost from the high bit.
template <class Pixel>
using EightPixels = std::array<Pixel, 8>;

// The eight pixels of every page byte in the pixel format `encode` makes of a
// colour: at 32 bits a pixel 8 KiB, so it stays in the first-level cache
// while a page goes through.
template <class Pixel, class Encode>
constexpr std::array<EightPixels<Pixel>, 256> byte_pixels(Encode encode) {
    std::array<EightPixels<Pixel>, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        for (int i = 0; i < 8; ++i) table[byte][i] = encode((byte >> (7 - i)) & 1 ? kInk : kBackground);
    }
    return table;
}

}  // namespace platform
