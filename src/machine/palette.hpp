// The two colours of the screen: background colour 0 and the one drawing
// colour, a light grey-white as on a PC-98 monitor. They never change.
#pragma once

#include <cstdint>

namespace platform {

struct Rgb {
    uint8_t r, g, b;
};

inline constexpr Rgb kBackground{0x00, 0x00, 0x00};
inline constexpr Rgb kInk{0xEE, 0xEE, 0xEE};

}  // namespace platform
