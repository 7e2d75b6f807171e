// The page as a PC-98 monitor's 4:3 picture shows it, each pixel 1.2 times
// as tall as wide, already scaled into the window's pixels: 640 factor x
// 480 factor of them.
//
// Six window rows for every five page rows cannot all be whole copies, and
// repeating some rows more than others makes some strokes look thicker. So
// each window row shows the page rows it covers, weighed by how much of it
// each covers: a row inside a page row is that row, one across the edge of
// two is a blend of them. Edges stay as sharp as the height allows (one
// blended row at most), and every page row weighs exactly 1.2 factor window
// rows. This is where "sharp bilinear" scaling (whole rows first, then a
// linear filter) tends as the whole factor grows; at factor 1 and 2 the
// linear filter would still weigh rows a few percent apart. Where 1.2
// factor is whole (factor 5, 10, ...) no row is blended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "backends/window/texture.hpp"
#include "machine/raster.hpp"

namespace platform {

class TallPageToArgb {
public:
    explicit TallPageToArgb(int factor = 1);  // factor >= 1

    int factor() const { return factor_; }
    int height() const { return static_cast<int>(rows_.size()); }

    // Writes all the window rows, `pitch` bytes apart.
    void write(const Page& page, uint32_t* out, size_t pitch) const;

    // The same for pixels that already show the page `shown`: only the bytes
    // that differ, in the window rows that show them, are written; each run
    // of such rows is added to `changed` (as window rows, with the page bytes
    // they were written for); `shown` becomes `page`.
    void update(const Page& page, Page& shown, uint32_t* out, size_t pitch, std::vector<RowSpan>& changed);

private:
    // A window row: page row `top`, blended with `bottom` (the row below it,
    // or `top` again), in four colours by the two page pixels' ink.
    struct Row {
        int top, bottom;
        uint32_t colours[4];  // index: top's ink | bottom's ink << 1
        bool same_as_above;   // one page row, the same as the window row above
        int blend;            // a blended row's weight, 1 to 4 fifths of the row below; 0 for none
        bool blended() const { return bottom != top; }
    };

    // Bytes first_byte to end_byte - 1 of window row `wy` at `line`, the
    // start of that row, `pitch` bytes below the row above.
    void write_row(const Page& page, int wy, unsigned char* line, size_t pitch, int first_byte, int end_byte) const;

    int factor_;
    std::vector<Row> rows_;
    std::vector<int> first_row_, end_row_;  // the window rows each page row is in
    // For every page byte its 8 x factor pixels; and for each weight of a
    // blended row, for every four pixels of the top row (the low half of the
    // index) and the four below them (the high half), their 4 x factor
    // pixels.
    std::vector<uint32_t> byte_pixels_, pair_pixels_;
    // The page bytes to write in each window row, in update().
    std::vector<ByteSpan> dirty_;
};

}  // namespace platform
