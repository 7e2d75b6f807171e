// A page as the frontend's picture: 640 x 400 pixels of XRGB8888.
#pragma once

#include <array>
#include <cstdint>

#include "machine/raster.hpp"

namespace platform {

using XrgbFrame = std::array<uint32_t, kScreenWidth * kScreenHeight>;

inline constexpr uint32_t kXrgbInk = 0x00EEEEEE;
inline constexpr uint32_t kXrgbBackground = 0x00000000;

// Every pixel of `page` into `frame`, rows top to bottom.
void to_xrgb(const Page& page, XrgbFrame& frame);

}  // namespace platform
