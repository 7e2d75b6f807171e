#include "machine/raster.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

bool on_page(int px, int py) { return px >= 0 && px < kScreenWidth && py >= 0 && py < kScreenHeight; }

void set_bit(Page& page, int px, int py) {
    page.bits[static_cast<size_t>(py * kRowBytes + (px >> 3))] |= static_cast<uint8_t>(0x80u >> (px & 7));
}

// Sets columns lo to hi inclusive of one row, both on the page; nothing when
// lo > hi.
void fill_span(uint8_t* row, int lo, int hi) {
    if (lo > hi) return;
    const int first = lo >> 3;
    const int last = hi >> 3;
    const auto head = static_cast<uint8_t>(0xFFu >> (lo & 7));
    const auto tail = static_cast<uint8_t>(0xFFu << (7 - (hi & 7)));
    if (first == last) {
        row[first] |= head & tail;
        return;
    }
    row[first] |= head;
    std::memset(row + first + 1, 0xFF, static_cast<size_t>(last - first - 1));
    row[last] |= tail;
}

// floor(n / d) and ceil(n / d) for d > 0.
int64_t floor_div(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
int64_t ceil_div(int64_t n, int64_t d) { return -floor_div(-n, d); }

// The steps k, first to last, of a run of `length` steps from `from` in
// direction `dir` (1 or -1) that stay within columns or rows 0 to limit - 1.
struct Steps {
    int64_t first, last;
};
Steps steps_within(int64_t from, int dir, int64_t limit, int64_t length) {
    const int64_t lo = dir > 0 ? -from : from - (limit - 1);
    const int64_t hi = dir > 0 ? limit - 1 - from : from;
    return {std::max<int64_t>(lo, 0), std::min(hi, length)};
}

// The pixels of the line from (x1, y1) to (x2, y2), neither level nor
// upright, as Bresenham's all-octant loop makes them: step k of the longer
// axis (0 to its length L) moves the other axis by floor((2 S k + L) / 2 L)
// of its length S. Both coordinates only ever move one way, so the pixels on
// the page are one unbroken run of steps, found once; the pixels in it are
// then set with no check each: a span a row when the line is wider than it
// is tall, a pixel a row otherwise.
void draw_slanted_line(Page& page, int x1, int y1, int x2, int y2) {
    const int64_t a = std::abs(int64_t{x2} - x1);  // across
    const int64_t b = std::abs(int64_t{y2} - y1);  // down
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    if (a >= b) {
        // Step k is column x1 + sx k, in row y1 + sy n with n = floor((2 b k + a) / 2 a).
        const Steps across = steps_within(x1, sx, kScreenWidth, a);
        const Steps rows = steps_within(y1, sy, kScreenHeight, b);
        // Rows n first to last hold steps ceil((2 a n - a) / 2 b) to ceil((2 a n + a) / 2 b) - 1.
        int64_t n_first = std::max(rows.first, floor_div(2 * b * across.first + a, 2 * a));
        const int64_t n_last = std::min(rows.last, floor_div(2 * b * across.last + a, 2 * a));
        for (int64_t n = n_first; n <= n_last; ++n) {
            const int64_t k_lo = std::max(across.first, ceil_div(2 * a * n - a, 2 * b));
            const int64_t k_hi = std::min(across.last, ceil_div(2 * a * n + a, 2 * b) - 1);
            if (k_lo > k_hi) continue;
            const int64_t from = x1 + sx * k_lo;
            const int64_t to = x1 + sx * k_hi;
            fill_span(page.row(static_cast<int>(y1 + sy * n)), static_cast<int>(std::min(from, to)),
                      static_cast<int>(std::max(from, to)));
        }
        return;
    }
    // Step k is row y1 + sy k, in column x1 + sx m with m = floor((2 a k + b) / 2 b).
    const Steps down = steps_within(y1, sy, kScreenHeight, b);
    const Steps columns = steps_within(x1, sx, kScreenWidth, a);
    // Columns m first to last hold steps ceil((2 b m - b) / 2 a) to ceil((2 b m + b) / 2 a) - 1.
    const int64_t k_first = std::max(down.first, ceil_div(2 * b * columns.first - b, 2 * a));
    const int64_t k_last = std::min(down.last, ceil_div(2 * b * columns.last + b, 2 * a) - 1);
    if (k_first > k_last) return;
    // m and its remainder, (2 a k + b) = 2 b m + rest, carried from step to step.
    const int64_t start = 2 * a * k_first + b;
    int64_t m = start / (2 * b);
    int64_t rest = start % (2 * b);
    int px = static_cast<int>(x1 + sx * m);
    uint8_t* row = page.row(static_cast<int>(y1 + sy * k_first));
    const int row_step = sy * kRowBytes;
    for (int64_t k = k_first; k <= k_last; ++k, row += row_step) {
        row[px >> 3] |= static_cast<uint8_t>(0x80u >> (px & 7));
        rest += 2 * a;
        if (rest >= 2 * b) {
            rest -= 2 * b;
            px += sx;
        }
    }
}

}  // namespace

ByteSpan take_changed_bytes(const Page& page, Page& shown, int py) {
    const uint8_t* now = page.row(py);
    uint8_t* was = shown.row(py);
    ByteSpan bytes{0, kRowBytes};
    if constexpr (kRowBytes % 16 == 0) {
        // Most rows of a frame are the ones shown: the whole row's
        // differences ORed sixteen bytes at a time, one test, no branch
        // before it.
        detail::Bytes16 any{};
        for (int i = 0; i < kRowBytes; i += 16)
            any |= detail::load<detail::Bytes16>(now + i) ^ detail::load<detail::Bytes16>(was + i);
        if ((detail::load<uint64_t>(reinterpret_cast<const uint8_t*>(&any)) |
             detail::load<uint64_t>(reinterpret_cast<const uint8_t*>(&any) + 8)) == 0)
            return {};
    }
    if constexpr (std::endian::native == std::endian::little && kRowBytes % 8 == 0) {
        // Eight bytes at a time: the first and the last words that differ,
        // then the first and the last bytes in them (the first byte of a
        // word in its low bits).
        constexpr int kWords = kRowBytes / 8;
        const auto differ = [&](int w) {
            return detail::load<uint64_t>(now + 8 * w) ^ detail::load<uint64_t>(was + 8 * w);
        };
        int first = 0;
        uint64_t head = 0;
        while (first < kWords && (head = differ(first)) == 0) ++first;
        if (first == kWords) return {};
        int last = kWords - 1;
        uint64_t tail = 0;
        while ((tail = differ(last)) == 0) --last;
        bytes = {8 * first + std::countr_zero(head) / 8, 8 * last + 8 - std::countl_zero(tail) / 8};
    } else {
        if (std::memcmp(now, was, kRowBytes) == 0) return {};
        while (now[bytes.first] == was[bytes.first]) ++bytes.first;
        while (now[bytes.end - 1] == was[bytes.end - 1]) --bytes.end;
    }
    std::memcpy(was + bytes.first, now + bytes.first, bytes.end - bytes.first);
    return bytes;
}

void plot(Page& page, int px, int py) {
    if (on_page(px, py)) set_bit(page, px, py);
}

void draw_line(Page& page, int x1, int y1, int x2, int y2) {
    // Level and upright lines (the ground, the logo, the gauge, the scale's
    // marks) are spans: clip them once and set their bits byte by byte or row
    // by row. Each makes exactly the pixels of the slanted case.
    if (y1 == y2) {
        if (y1 < 0 || y1 >= kScreenHeight) return;
        fill_span(page.row(y1), std::max(std::min(x1, x2), 0), std::min(std::max(x1, x2), kScreenWidth - 1));
        return;
    }
    if (x1 == x2) {
        if (x1 < 0 || x1 >= kScreenWidth) return;
        const auto bit = static_cast<uint8_t>(0x80u >> (x1 & 7));
        const int last = std::min(std::max(y1, y2), kScreenHeight - 1);
        for (int py = std::max(std::min(y1, y2), 0); py <= last; ++py) page.row(py)[x1 >> 3] |= bit;
        return;
    }
    draw_slanted_line(page, x1, y1, x2, y2);
}

void draw_circle(Page& page, int cx, int cy, int r) {
    // Midpoint circle, eight-way symmetric; the vertical radius equals the
    // horizontal one, so the ball stands on the ground line.
    if (r < 0) return;
    int px = r;
    int py = 0;
    int err = 1 - r;
    while (px >= py) {
        plot(page, cx + px, cy + py);
        plot(page, cx - px, cy + py);
        plot(page, cx + px, cy - py);
        plot(page, cx - px, cy - py);
        plot(page, cx + py, cy + px);
        plot(page, cx - py, cy + px);
        plot(page, cx + py, cy - px);
        plot(page, cx - py, cy - px);
        ++py;
        if (err < 0) {
            err += 2 * py + 1;
        } else {
            --px;
            err += 2 * (py - px) + 1;
        }
    }
}

void blit_rows(Page& page, int px, int py, const uint16_t* rows, int count, int width) {
    if (width <= 0 || px <= -16 || px >= kScreenWidth) return;
    const int first = std::max(0, -py);
    const int end = std::min(count, kScreenHeight - py);
    if (first >= end) return;
    const auto keep = static_cast<uint16_t>(0xFFFFu << (16 - width));
    // Each row goes into a 24-bit window starting at byte (px >> 3); whatever
    // falls left of column 0 or right of column 639 is dropped.
    const int start = px >> 3;  // arithmetic shift: floor for negative px
    const int shift = 16 - (px - start * 8);
    uint8_t* out = page.row(py + first);
    if (start >= 0 && start + 3 <= kRowBytes) {
        // Wholly on the page, as nearly every glyph is: three bytes a row.
        for (int r = first; r < end; ++r, out += kRowBytes) {
            const uint32_t window = static_cast<uint32_t>(rows[r] & keep) << shift;
            out[start] |= static_cast<uint8_t>(window >> 24);
            out[start + 1] |= static_cast<uint8_t>(window >> 16);
            out[start + 2] |= static_cast<uint8_t>(window >> 8);
        }
        return;
    }
    for (int r = first; r < end; ++r, out += kRowBytes) {
        const uint32_t window = static_cast<uint32_t>(rows[r] & keep) << shift;
        for (int i = 0; i < 3; ++i) {
            const int byte = start + i;
            if (byte >= 0 && byte < kRowBytes) out[byte] |= static_cast<uint8_t>(window >> (24 - 8 * i));
        }
    }
}

}  // namespace platform
