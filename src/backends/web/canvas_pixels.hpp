// A page as a canvas's pixels: ImageData's four bytes a pixel (red, green,
// blue, alpha), background or ink, 640 x 400 of them, rows top to bottom.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/raster.hpp"

namespace platform {

inline constexpr size_t kCanvasBytes = size_t{kScreenWidth} * kScreenHeight * 4;

// Writes the page's pixels to `rgba`, kCanvasBytes of them.
void page_to_rgba(const Page& page, uint8_t* rgba);

}  // namespace platform
