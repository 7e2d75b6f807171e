// A page as a canvas's pixels: ImageData's four bytes a pixel (red, green,
// blue, alpha), background or ink, 640 x 400 of them, rows top to bottom.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/raster.hpp"

namespace platform {

inline constexpr size_t kCanvasBytes = size_t{kScreenWidth} * kScreenHeight * 4;

// Rows first to end - 1 of the canvas; none where end is not past first.
struct CanvasRows {
    int first = kScreenHeight, end = 0;
    bool empty() const { return end <= first; }
    bool operator==(const CanvasRows&) const = default;
};

// Writes the page's pixels to `rgba`, kCanvasBytes of them.
void page_to_rgba(const Page& page, uint8_t* rgba);

// The same for `rgba` that already shows the page `shown`: only the bytes of
// page rows that differ are written, and copied into `shown`; the rows from
// the first to the last of them.
CanvasRows update_rgba(const Page& page, Page& shown, uint8_t* rgba);

}  // namespace platform
