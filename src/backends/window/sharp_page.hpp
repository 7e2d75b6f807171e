// The page at any size, sharp bilinear: as if copied first at the whole
// factor at or above that size (each pixel a block, nothing blended), and
// that copy then scaled down to the size linearly. Every window pixel shows
// its page pixel's colour, or within one window pixel of an edge between two
// page pixels a blend of the two, so no row or column of the game vanishes
// or doubles however the size falls; at a whole factor it is the page's
// pixels exactly. The same weights as the page's own picture in a browser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "backends/window/layout.hpp"
#include "machine/raster.hpp"

namespace platform {

class SharpPageToArgb {
public:
    SharpPageToArgb() = default;
    // For a picture of width x height window pixels (each at least 1).
    SharpPageToArgb(int width, int height);

    int width() const { return static_cast<int>(columns_.size()); }
    int height() const { return static_cast<int>(rows_.size()); }

    // Writes the whole picture, rows `pitch` bytes apart.
    void write(const Page& page, uint32_t* out, size_t pitch);

    // The same for pixels that already show the page `shown`: only the
    // window pixels that show a page byte that differs are written; each
    // band of them is added to `changed` (in the picture's own pixels, rows
    // of the same run of page rows as one band); `shown` becomes `page`.
    void update(const Page& page, Page& shown, uint32_t* out, size_t pitch, std::vector<PixelRect>& changed);

    // A run of window columns or rows.
    struct Span {
        int first = 0, end = 0;
        bool empty() const { return end <= first; }
    };

private:
    // One window column (or row): page pixel `first`, and `second` (the next
    // one, or `first` again) weighing `weight` 256ths.
    struct Tap {
        int first, second;
        int weight;
    };
    // A window column's page pixels as bytes of a page row and their bits.
    struct Column {
        uint16_t byte0, byte1;
        uint8_t mask0, mask1;
        uint16_t weight0, weight1;  // in 256ths, adding up to 256
    };
    // Window pixels first to end - 1 of window row `wy`, from the ink each
    // window column sees in its page rows.
    void write_row(int wy, uint32_t* line, int first, int end) const;
    // The ink each window column sees in each page row, made again where
    // `page` differs from the page it was made for.
    void cover(const Page& page);

    std::vector<Column> columns_;
    std::vector<Tap> rows_;
    // The window columns each page byte is seen in, and the window rows each
    // page row is.
    std::vector<Span> byte_columns_, page_row_rows_;
    std::vector<Span> dirty_;  // the window columns to write in each row, in update()
    // For each page row, the ink each window column sees in it, in 256ths,
    // made from the page `covered_`.
    std::vector<uint16_t> coverage_;
    Page covered_;
};

}  // namespace platform
