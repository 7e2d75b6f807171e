#include "machine/font.hpp"

#include "machine/glyph_tables.hpp"

namespace platform {

namespace {

constexpr bool is_lead_byte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

constexpr bool is_trail_byte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

const uint16_t* glyph_rows(uint16_t index) {
    return index == glyphs::kNoGlyph ? nullptr : glyphs::kGlyphs[index].data();
}

// The JIS X 0208 row (ku) and cell (ten) of a double-byte character: each
// lead byte covers two rows, trail bytes 0x40 to 0x9E (less 0x7F) the odd
// one, 0x9F to 0xFC the even one. Leads 0xF0 to 0xFC give rows 95 to 120,
// the user-defined characters.
struct JisPoint {
    int ku;
    int ten;
};

constexpr JisPoint jis_point(unsigned char lead, unsigned char trail) {
    const int row_pair = (lead <= 0x9F ? lead - 0x81 : lead - 0xC1) * 2;
    if (trail >= 0x9F) return {row_pair + 2, trail - 0x9E};
    return {row_pair + 1, trail - 0x3F - (trail > 0x7F ? 1 : 0)};
}

}  // namespace

// Invalid sequences and their cells:
// - A lead byte whose next byte cannot follow it (a byte below 0x40, 0x7F,
//   0xFD to 0xFF, or the NUL) is one empty half-width cell by itself; decoding
//   goes on at that next byte, so a broken character hides nothing after it
//   and never runs past the NUL.
// - A byte that only ever trails (0x80 and 0xA0) and 0xFD to 0xFF stand as
//   single-byte codes of the 8-dot font, drawn as it has them (0x80 and 0xA0
//   empty).
// - A well-formed double-byte code without a glyph (the user-defined leads
//   0xF0 to 0xFC, or a JIS X 0208 point the font leaves out) is one empty
//   full-width cell.
SjisChar decode_sjis(const unsigned char* s) {
    const unsigned char lead = s[0];
    if (!is_lead_byte(lead)) return {1, kHalfWidth, glyph_rows(glyphs::kHalfWidthIndex[lead])};
    // s[0] is not the NUL, so s[1] is inside the string, at most its NUL.
    const unsigned char trail = s[1];
    if (!is_trail_byte(trail)) return {1, kHalfWidth, nullptr};
    const JisPoint point = jis_point(lead, trail);
    if (point.ku > glyphs::kJisSide) return {2, kFullWidth, nullptr};
    return {2, kFullWidth, glyph_rows(glyphs::kFullWidthIndex[(point.ku - 1) * glyphs::kJisSide + point.ten - 1])};
}

// blit_rows clips each cell at the edges; the text stops at the first cell
// past the right edge (cells only move right).
void draw_text(Page& page, int x, int y, const char* text) {
    if (y <= -kCellHeight || y >= kScreenHeight) return;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    for (int cell_x = x; *s != 0 && cell_x < kScreenWidth;) {
        const SjisChar c = decode_sjis(s);
        if (c.glyph != nullptr) blit_rows(page, cell_x, y, c.glyph, kCellHeight, c.width);
        s += c.bytes;
        cell_x += c.width;
    }
}

}  // namespace platform
