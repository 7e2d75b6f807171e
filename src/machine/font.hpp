// Shift-JIS text in the 16-dot font: 8 x 16 cells for single bytes, 16 x 16
// for double-byte characters.
#pragma once

#include <cstdint>

#include "machine/raster.hpp"

namespace platform {

inline constexpr int kCellHeight = 16;
inline constexpr int kHalfWidth = 8;
inline constexpr int kFullWidth = 16;

// One decoded character of a Shift-JIS string.
struct SjisChar {
    int bytes;              // 1 or 2 taken from the string (never past its NUL)
    int width;              // 8 or 16 pixels of cell
    const uint16_t* glyph;  // 16 rows, leftmost pixel in bit 15; null: empty cell
};

// Decodes the character at `s` (which is not at the NUL). A byte sequence that
// is not valid Shift-JIS, or a character without a glyph, gives an empty cell:
// a lead byte without a proper trail byte is one half-width cell by itself,
// a double-byte code without a glyph one full-width cell (see font.cpp).
SjisChar decode_sjis(const unsigned char* s);

// Draws the text with the top-left corner of its first cell at (x, y); cells
// are not painted behind the glyphs, everything is clipped at the edges.
void draw_text(Page& page, int x, int y, const char* text);

}  // namespace platform
