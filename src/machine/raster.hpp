// Two-colour 640 x 400 pages and the drawing primitives on them. Pure: no
// I/O, no state beyond the page itself.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 400;
inline constexpr int kRowBytes = kScreenWidth / 8;

// One page, one bit a pixel, rows top to bottom, the leftmost pixel of a byte
// in its high bit (the PC-98's own plane layout, and PNG's 1-bit packing).
struct Page {
    std::array<uint8_t, kRowBytes * kScreenHeight> bits{};

    void clear() { bits.fill(0); }
    bool pixel(int px, int py) const {
        return (bits[static_cast<size_t>(py * kRowBytes + px / 8)] >> (7 - px % 8)) & 1;
    }
    uint8_t* row(int py) { return bits.data() + py * kRowBytes; }
    const uint8_t* row(int py) const { return bits.data() + py * kRowBytes; }
};

// Bytes first to end - 1 of a page row; none where end is not past first.
struct ByteSpan {
    int first = kRowBytes, end = 0;
    bool empty() const { return end <= first; }
};

// The bytes of page row `py` that differ between `page` and `shown`, from
// the first to the last that does, copied into `shown`; none where the row
// is the same.
ByteSpan take_changed_bytes(const Page& page, Page& shown, int py);

namespace detail {

using Bytes16 = uint8_t __attribute__((vector_size(16)));

template <class Word>
inline Word load(const uint8_t* from) {
    Word w;
    std::memcpy(&w, from, sizeof w);
    return w;
}

template <class Word>
inline void store(uint8_t* to, Word w) {
    std::memcpy(to, &w, sizeof w);
}

// The words in their places, the last one read before any is written: a
// word read back over part of one just written waits for it.
template <class Word>
inline void or_words(uint8_t* out, const uint8_t* in, int n) {
    constexpr int kSize = sizeof(Word);
    const Word last = load<Word>(out + n - kSize) | load<Word>(in + n - kSize);
    for (int i = 0; i + kSize <= n; i += kSize) store<Word>(out + i, load<Word>(out + i) | load<Word>(in + i));
    store<Word>(out + n - kSize, last);
}

}  // namespace detail

// ORs bytes `in` into `out`, `n` of them; sets them to 0. Sixteen at a
// time, the last sixteen overlapping those before them where n is no whole
// number of them: ORing or clearing a byte twice leaves it as once.
inline void or_bytes(uint8_t* out, const uint8_t* in, int n) {
    if (n >= 16) {
        detail::or_words<detail::Bytes16>(out, in, n);
    } else if (n >= 8) {
        detail::or_words<uint64_t>(out, in, n);
    } else if (n >= 4) {
        detail::or_words<uint32_t>(out, in, n);
    } else {
        for (int i = 0; i < n; ++i) out[i] |= in[i];
    }
}

inline void zero_bytes(uint8_t* out, int n) {
    if (n >= 16) {
        const detail::Bytes16 zero{};
        for (int i = 16; i < n - 16; i += 16) detail::store(out + i, zero);
        detail::store(out, zero);
        detail::store(out + n - 16, zero);
        return;
    }
    std::memset(out, 0, static_cast<size_t>(n));
}

// Sets one pixel; anything off the page is clipped.
void plot(Page& page, int px, int py);
// Every pixel from end point to end point inclusive, clipped, never wrapped.
void draw_line(Page& page, int x1, int y1, int x2, int y2);
// The outline of a circle of radius r about (cx, cy), round in pixels.
void draw_circle(Page& page, int cx, int cy, int r);
// ORs `count` glyph rows of `width` pixels (1 to 16, leftmost in bit 15), the
// first at (px, py) and each next one a row lower; clipped at every edge.
void blit_rows(Page& page, int px, int py, const uint16_t* rows, int count, int width);

}  // namespace platform
