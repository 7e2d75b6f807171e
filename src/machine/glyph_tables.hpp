// The 16-dot glyph tables, written at build time by tools/font_gen from the
// Shinonome bitmap fonts: 8 x 16 glyphs for the 256 JIS X 0201 codes and
// 16 x 16 glyphs for the 94 x 94 JIS X 0208 points. Codes the fonts have no
// glyph for are marked absent in the indexes.
#pragma once

#include <array>
#include <cstdint>

namespace platform::glyphs {

inline constexpr int kRows = 16;
// One glyph, top row first, the leftmost pixel of each row in bit 15; an
// 8-pixel glyph uses bits 15 to 8.
using Glyph = std::array<uint16_t, kRows>;

// The index entry of a code the fonts have no glyph for.
inline constexpr uint16_t kNoGlyph = 0xFFFF;

inline constexpr int kJisSide = 94;  // rows (ku) and cells (ten) of JIS X 0208

// Entry into kGlyphs for each JIS X 0201 byte.
extern const uint16_t kHalfWidthIndex[256];
// Entry into kGlyphs for each JIS X 0208 point, at (ku - 1) * 94 + (ten - 1).
extern const uint16_t kFullWidthIndex[kJisSide * kJisSide];
// Every glyph the fonts have: the half-width ones, then the full-width ones.
extern const Glyph kGlyphs[];

}  // namespace platform::glyphs
