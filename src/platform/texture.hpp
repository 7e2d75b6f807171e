// A page as the window's texture: one 32-bit ARGB8888 pixel for each pixel of
// the page, background or ink.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/raster.hpp"

namespace platform {

inline constexpr size_t kTextureRowBytes = kScreenWidth * sizeof(uint32_t);

// Writes the page's 640 x 400 pixels to `out`, rows `pitch` bytes apart (a
// multiple of 4, at least kTextureRowBytes).
void page_to_argb(const Page& page, uint32_t* out, size_t pitch = kTextureRowBytes);

}  // namespace platform
