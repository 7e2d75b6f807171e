/*
 * Checks decode_sjis, which reads one character into a byte count, a cell width and a glyph
 * pointer, and draw_text, which puts a string of such cells on a Page. Decoding is held against a
 * table of byte sequences and against the index in the glyph tables. Drawing is held against glyph
 * rows written out in the tests, against the same characters drawn singly, and against a slow
 * pixel-by-pixel model. Walks over a text share one rule: step by the decoded byte count until the
 * NUL and add up the widths to find the next cell.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "machine/font.hpp"
#include "machine/glyph_tables.hpp"

namespace platform {
namespace {

const unsigned char* bytes_of(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

// Counts over the whole page, margins included, so a stray pixel anywhere changes the result.
int lit_count(const Page& page) {
    int count = 0;
    for (uint8_t b : page.bits) count += __builtin_popcount(b);
    return count;
}

// A page per test, heap-held (32 000 bytes), and pages to compare it with.
class FontTest : public ::testing::Test {
protected:
    static std::unique_ptr<Page> blank_page() { return std::make_unique<Page>(); }

    // The text drawn one pixel at a time from the decoded glyphs, each pixel
    // kept only when it lies on the page: the model the word-wide drawing
    // must match at every edge.
    static std::unique_ptr<Page> drawn_pixel_by_pixel(int x, int y, const char* text) {
        auto page = blank_page();
        // Relies on a lead byte right before the NUL decoding as one byte; a step of two would
        // jump over the terminator.
        for (const unsigned char* s = bytes_of(text); *s != 0;) {
            const SjisChar c = decode_sjis(s);
            // A character without a glyph draws no rows, but its width is still added below,
            // leaving a blank cell.
            for (int r = 0; c.glyph != nullptr && r < kCellHeight; ++r) {
                for (int col = 0; col < c.width; ++col) {
                    const int px = x + col;
                    const int py = y + r;
                    // Bit 15 is the leftmost column, so a half-width glyph is read from the high
                    // byte alone. The bounds must be tested on px itself: a px past the right edge
                    // would land in the next row's bytes, and a small negative one divides to byte
                    // 0.
                    if (((c.glyph[r] >> (15 - col)) & 1) != 0 && px >= 0 && px < kScreenWidth && py >= 0 &&
                        py < kScreenHeight) {
                        // The top bit of a page byte is its leftmost pixel: px 101 is byte 12 of
                        // the row, mask 0x80 >> 5 = 0x04. The OR keeps pixels already set in that
                        // byte.
                        page->bits[static_cast<size_t>(py * kRowBytes + px / 8)] |=
                            static_cast<uint8_t>(0x80 >> (px % 8));
                    }
                }
            }
            s += c.bytes;
            x += c.width;
        }
        return page;
    }

    // Checks the 16 rows of `width` pixels at (x, y) against `rows`, and that
    // nothing else on the page is lit.
    void expect_only_cell(int x, int y, const std::array<uint16_t, kCellHeight>& rows, int width) {
        // Once every pixel inside the cell matches, an equal count for the whole page leaves no
        // room for a lit pixel outside it.
        int expected_lit = 0;
        for (int r = 0; r < kCellHeight; ++r) {
            for (int col = 0; col < width; ++col) {
                // Bits beyond `width` are not looked at: with width 8, only bits 15 to 8 of a row
                // count.
                const bool on = ((rows[r] >> (15 - col)) & 1) != 0;
                expected_lit += on ? 1 : 0;
                EXPECT_EQ(page->pixel(x + col, y + r), on) << "row " << r << " column " << col;
            }
        }
        EXPECT_EQ(lit_count(*page), expected_lit);
    }

    // Googletest builds a new fixture for each test, so drawing in one test does not show in
    // another.
    std::unique_ptr<Page> page = blank_page();
};

// `bytes` is how far a caller must step to reach the next character, and `width` how many pixels
// the cell takes even when there is no glyph.
struct DecodeCase {
    const char* name;
    const char* text;
    int bytes;
    int width;
    bool has_glyph;
};

// Two kinds of missing glyph differ here. A broken pair gives up only its first byte as an 8-pixel
// cell, so in 82 31 the 31 is decoded next as a character of its own. A well-formed pair the font
// lacks, such as 82 41, still uses both bytes and 16 pixels.
const DecodeCase kDecodeCases[] = {
    {"ascii letter", "A", 1, 8, true},
    {"half-width katakana a", "\xB1", 1, 8, true},
    {"half-width semi-voiced mark", "\xDF", 1, 8, true},
    {"full-width zero", "\x82\x4F", 2, 16, true},
    {"ideographic space", "\x81\x40", 2, 16, true},
    {"kanji ichi", "\x88\xEA", 2, 16, true},
    {"lead 0x82 then the NUL", "\x82", 1, 8, false},
    {"lead 0xE0 then the NUL", "\xE0", 1, 8, false},
    {"lead 0xFC then the NUL", "\xFC", 1, 8, false},
    {"trail below 0x40", "\x82\x31", 1, 8, false},
    {"trail 0x7F", "\x82\x7F", 1, 8, false},
    {"trail 0xFD", "\x82\xFD", 1, 8, false},
    {"lone trail byte 0x80", "\x80", 1, 8, false},
    {"lone byte 0xA0", "\xA0", 1, 8, false},
    {"user-defined lead 0xF0", "\xF0\x40", 2, 16, false},
    {"user-defined lead 0xFC", "\xFC\xFC", 2, 16, false},
    {"JIS point 3-2 the font leaves out", "\x82\x41", 2, 16, false},
    {"row 13, the NEC extra symbols", "\x87\x40", 2, 16, false},
};

TEST_F(FontTest, DecodesBytesWidthAndGlyphPresence) {
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        const SjisChar decoded = decode_sjis(bytes_of(c.text));
        EXPECT_EQ(decoded.bytes, c.bytes);
        EXPECT_EQ(decoded.width, c.width);
        EXPECT_EQ(decoded.glyph != nullptr, c.has_glyph);
    }
}

// Lead and trail bytes at the edges of their ranges, against the JIS X 0208
// row and cell they stand for.
TEST_F(FontTest, DoubleByteCodesFindTheirJisPoint) {
    // One lead byte covers two rows: 81 9E is the last cell of row 1 and 81 9F the first of row 2.
    // Trail 7F is skipped, so 7E is cell 63 and 80 is cell 64. Leads jump from 9F, ending at row
    // 62, to E0, starting at row 63.
    struct Case {
        unsigned char lead, trail;
        int ku, ten;
    };
    // clang-format off
    const Case cases[] = {
        {0x81, 0x40, 1, 1},   {0x81, 0x7E, 1, 63},  {0x81, 0x80, 1, 64},  {0x81, 0x9E, 1, 94},
        {0x81, 0x9F, 2, 1},   {0x81, 0xAC, 2, 14},  {0x82, 0x4F, 3, 16},  {0x88, 0x9F, 16, 1},
        {0x98, 0x72, 47, 51}, {0x98, 0x9F, 48, 1},  {0x9F, 0xFC, 62, 94}, {0xE0, 0x40, 63, 1},
        {0xEA, 0xA4, 84, 6},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Widened to int, since a stream prints an unsigned char as a character and not as a hex
        // number.
        SCOPED_TRACE(::testing::Message() << std::hex << int{c.lead} << ' ' << int{c.trail});
        // Rows and cells count from 1 and the table from 0: row 3, cell 16 is entry 2 * kJisSide +
        // 15.
        const uint16_t index = glyphs::kFullWidthIndex[(c.ku - 1) * glyphs::kJisSide + c.ten - 1];
        // Must stop the test on failure, as the marker for a missing glyph is no valid subscript
        // for the line that follows.
        ASSERT_NE(index, glyphs::kNoGlyph);
        const unsigned char text[] = {c.lead, c.trail, 0};
        // Compares addresses, not pixels: the decoder has to return a pointer into kGlyphs itself,
        // so two glyphs that look alike cannot be confused.
        EXPECT_EQ(decode_sjis(text).glyph, glyphs::kGlyphs[index].data());
    }
}

// At x = 3 the 8-pixel cell covers pixels 3 to 10 and so straddles two page bytes.
TEST_F(FontTest, DrawsHalfWidthGlyphAtAnUnalignedPosition) {
    // clang-format off
    const std::array<uint16_t, kCellHeight> letter_a = {
        0x0000, 0x1000, 0x1000, 0x2800, 0x2800, 0x2800, 0x4400, 0x4400,
        0x4400, 0x7C00, 0x8200, 0x8200, 0x8200, 0x8200, 0x0000, 0x0000};
    // clang-format on
    draw_text(*page, 3, 5, "A");
    expect_only_cell(3, 5, letter_a, 8);
}

// Pixels 101 to 116 fall in bytes 12, 13 and 14 of the row: three bits in the first, eight in the
// second, five in the last.
TEST_F(FontTest, DrawsFullWidthGlyphAcrossThreeBytes) {
    // clang-format off
    const std::array<uint16_t, kCellHeight> full_width_zero = {
        0x0000, 0x03C0, 0x0420, 0x0810, 0x0810, 0x1008, 0x1008, 0x1008,
        0x1008, 0x1008, 0x1008, 0x0810, 0x0810, 0x0420, 0x03C0, 0x0000};
    // clang-format on
    draw_text(*page, 101, 37, "\x82\x4F");
    expect_only_cell(101, 37, full_width_zero, 16);
}

// Each text against its characters drawn one by one at the x offsets where
// the cells before them end.
TEST_F(FontTest, PlacesEachCellAfterTheOneBefore) {
    // `offset` is counted in pixels from the start of the whole text.
    struct Piece {
        const char* text;
        int offset;
    };
    // An empty `pieces` list means the text must leave the page blank. In the first case A takes 8
    // pixels and the full-width zero 16, which puts B at 24.
    struct Case {
        const char* name;
        const char* text;
        std::initializer_list<Piece> pieces;
    };
    // clang-format off
    const Case cases[] = {
        {"half, full, half", "A\x82\x4F" "B", {{"A", 0}, {"\x82\x4F", 8}, {"B", 24}}},
        {"half-width katakana", "\xB1\xB2", {{"\xB1", 0}, {"\xB2", 8}}},
        {"missing JIS X 0208 glyph", "\x82\x41" "B", {{"B", 16}}},
        {"user-defined character", "\xF0\x40" "B", {{"B", 16}}},
        {"bad trail stands as its own character", "\x82\x31", {{"1", 8}}},
        {"lone trail byte", "\x80" "B", {{"B", 8}}},
        {"lead byte before the NUL", "\x82" "\0" "B", {}},
        {"nothing after the NUL", "A" "\0" "B", {{"A", 0}}},
        {"empty text", "", {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto drawn = blank_page();
        draw_text(*drawn, 40, 60, c.text);
        auto expected = blank_page();
        for (const Piece& p : c.pieces) draw_text(*expected, 40 + p.offset, 60, p.text);
        EXPECT_TRUE(drawn->bits == expected->bits);
        // Equal pages alone would also pass if draw_text drew nothing at all, so texts with pieces
        // must light something.
        EXPECT_EQ(lit_count(*drawn) > 0, c.pieces.size() > 0);
    }
}

TEST_F(FontTest, ClipsAtEveryEdgeWithoutWrapping) {
    struct Case {
        int x, y;
        // Whether a pixel is lit, not merely whether a cell overlaps the page. At x = 639 only the
        // first column of A is left, and its lower rows light it; at x = -32 the last column of B
        // ends at -1.
        bool visible;
    };
    // The text is 32 pixels wide: A, full-width zero, B.
    const Case cases[] = {
        {-3, 100, true},     {-8, 100, true},    {-13, 100, true}, {-28, 100, true},  {-32, 100, false},
        {-1000, 100, false}, {620, 100, true},   {630, 100, true}, {636, 100, true},  {639, 100, true},
        {640, 100, false},   {2000, 100, false}, {100, -1, true},  {100, -13, true},  {100, -16, false},
        {100, -400, false},  {100, 390, true},   {100, 398, true}, {100, 400, false}, {100, 5000, false},
        {-5, -5, true},      {630, 395, true},   {-20, 396, true}, {625, -12, true},
    };
    // Split in two because a hex escape takes in every hex digit that follows, and B is one.
    const char* text =
        "A\x82\x4F"
        "B";
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << c.x << ", " << c.y);
        auto drawn = blank_page();
        draw_text(*drawn, c.x, c.y, text);
        const auto expected = drawn_pixel_by_pixel(c.x, c.y, text);
        // A pixel that wrapped to the next row or the far side would differ from the model, which
        // drops it.
        EXPECT_TRUE(drawn->bits == expected->bits);
        EXPECT_EQ(lit_count(*drawn) > 0, c.visible);
    }
}

// A text's width is 16 for each double-byte character and 8 for each single byte: five double-byte
// characters make the 80 of the second case.
TEST_F(FontTest, EveryGameTextHasItsGlyphs) {
    struct Case {
        const char* text;
        int width;
    };
    // clang-format off
    const Case cases[] = {
    {"\x82\xa0\x82\xc8\x82\xbd\x82\xcc\x83\x7c\x83\x43\x83\x93\x83\x67\x82\xcd\x20\x25\x31\x30\x66\x82\xbe\x81\x49\x20", 224},  // あなたのポイントは %10fだ！ 
    {"\x82\xa0\x82\xc8\x82\xbd\x82\xcd\x81\x41", 80},  // あなたは、
    {"\x82\xa2\x82\xa2\x83\x5e\x83\x43\x83\x7e\x83\x93\x83\x4f\x82\xc5\x83\x58\x83\x79\x81\x5b\x83\x58\x82\xf0\x89\x9f\x82\xb5\x82\xc4\x81\x49", 272},  // いいタイミングでスペースを押して！
    {"\x82\xb1\x82\xcc\x83\x51\x81\x5b\x83\x80\x82\xcd\x81\x41\x89\x8a\x82\xcc\x98\x41\x91\xc5", 176},  // このゲームは、炎の連打
    {"\x82\xb3\x82\xa0\x81\x41\x83\x58\x83\x79\x81\x5b\x83\x58\x82\xf0\x98\x41\x91\xc5\x82\xb7\x82\xe9\x82\xf1\x82\xbe\x81\x49", 240},  // さあ、スペースを連打するんだ！
    {"\x82\xb3\x82\xa0\x81\x41\x82\x50\x82\xc6\x82\x51\x82\xf0\x8c\xf0\x8c\xdd\x82\xc9\x98\x41\x91\xc5\x82\xb7\x82\xe9\x82\xf1\x82\xbe\x81\x49", 272},  // さあ、１と２を交互に連打するんだ！
    {"\x82\xb3\x82\xe6\x81\x5b\x82\xc8\x82\xe8\x81\x5b\x81\x49", 112},  // さよーなりー！
    {"\x82\xbb\x82\xb5\x82\xc4\x81\x41\x83\x8a\x83\x5e\x81\x5b\x83\x93\x82\xc5\x94\xad\x8e\xcb\x81\x49", 192},  // そして、リターンで発射！
    {"\x82\xbb\x82\xea\x82\xa9\x82\xe7\x81\x41\x82\xe0\x82\xa4\x88\xea\x89\xf1\x89\x9f\x82\xb5\x82\xbd\x82\xe7\x83\x58\x83\x5e\x81\x5b\x83\x67\x82\xbe\x81\x49", 304},  // それから、もう一回押したらスタートだ！
    {"\x82\xe0\x82\xa4\x88\xea\x89\xf1\x82\xe2\x82\xc1\x82\xc4\x82\xad\x82\xea\x82\xdc\x82\xb7\x81\x5b\x81\x48\x81\x40\x81\x40\x82\xa2\x82\xa2\x82\xe6\x2d\x81\x84\x83\x58\x83\x79\x81\x5b\x83\x58\x81\x40\x81\x40\x82\xa2\x82\xe2\x2d\x81\x84\x82\x64\x82\x72\x82\x62", 512},  // もう一回やってくれますー？　　いいよ-＞スペース　　いや-＞ＥＳＣ
    {"\x82\xe0\x82\xa4\x88\xea\x89\xf1\x83\x58\x83\x79\x81\x5b\x83\x58\x82\xf0\x89\x9f\x82\xb5\x82\xc4\x81\x49", 208},  // もう一回スペースを押して！
    {"\x83\x51\x81\x5b\x83\x80\x82\xc5\x82\xb7\x81\x42\x96\xda\x93\x49\x82\xcd\x91\x53\x82\xad", 176},  // ゲームです。目的は全く
    {"\x83\x58\x83\x79\x81\x5b\x83\x58\x82\xc5\x83\x51\x81\x5b\x83\x80\x82\xf0\x91\x49\x82\xf1\x82\xc5\x81\x41\x83\x8a\x83\x5e\x81\x5b\x83\x93\x82\xc5\x8c\x88\x92\xe8\x81\x49", 336},  // スペースでゲームを選んで、リターンで決定！
    {"\x83\x58\x83\x79\x81\x5b\x83\x58\x98\x41\x91\xc5\x81\x49", 112},  // スペース連打！
    {"\x83\x8a\x83\x5e\x81\x5b\x83\x93\x83\x4c\x81\x5b\x82\xf0\x89\x9f\x82\xb5\x82\xc4\x82\xcb\x81\x49", 192},  // リターンキーを押してね！
    {"\x88\xea\x89\xf1\x83\x58\x83\x79\x81\x5b\x83\x58\x82\xf0\x89\x9f\x82\xb5\x82\xbd\x82\xe7\x83\x8c\x83\x78\x83\x8b\x8c\x88\x92\xe8\x81\x42", 272},  // 一回スペースを押したらレベル決定。
    {"\x90\x6c\x96\xda\x82\xcc\x92\xa7\x90\xed\x8e\xd2\x82\xc5\x82\xb7\x81\x42", 144},  // 人目の挑戦者です。
    {"\x8d\xa1\x93\xfa\x82\xcc\x8d\xc5\x8d\x82\x83\x58\x83\x52\x83\x41\x82\xcd\x20\x25\x31\x30\x66\x82\xbe\x81\x49\x20", 224},  // 今日の最高スコアは %10fだ！ 
    {"\x96\xb3\x82\xa2\x82\xc5\x82\xb7\x81\x42\x8e\x76\x82\xa4\x91\xb6\x95\xaa\x82\xc9\x81\x41", 176},  // 無いです。思う存分に、
    {"\x8e\xa9\x95\xaa\x82\xcc\x83\x70\x83\x8f\x81\x5b\x82\xf0\x8c\x88\x92\xe8\x81\x49", 160},  // 自分のパワーを決定！
    {"\x97\x56\x82\xf1\x82\xc5\x8d\x73\x82\xc1\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81\x42", 160},  // 遊んで行って下さい。
    {"\x8d\x82\x82\xa2\x82\xd9\x82\xa4\x82\xaa\x81\x41\x8b\xad\x82\xa2\x82\xf1\x82\xbe\x81\x49", 176},  // 高いほうが、強いんだ！
    {"\x82\x50\x82\xc6\x82\x51\x82\xf0\x8c\xf0\x8c\xdd\x82\xc9\x98\x41\x91\xc5\x81\x49", 160},  // １と２を交互に連打！
    };
    // clang-format on
    for (const Case& c : cases) {
        int width = 0;
        for (const unsigned char* s = bytes_of(c.text); *s != 0;) {
            const SjisChar decoded = decode_sjis(s);
            // Does not stop at the first missing glyph, so one run names the byte offset of every
            // gap in every text.
            EXPECT_NE(decoded.glyph, nullptr) << "byte " << (s - bytes_of(c.text)) << " of " << c.text;
            s += decoded.bytes;
            width += decoded.width;
        }
        EXPECT_EQ(width, c.width) << c.text;
    }
}

}  // namespace
}  // namespace platform
