#include "machine/raster.hpp"

#include <algorithm>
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

}  // namespace

ByteSpan take_changed_bytes(const Page& page, Page& shown, int py) {
    const uint8_t* now = page.row(py);
    uint8_t* was = shown.row(py);
    if (std::memcmp(now, was, kRowBytes) == 0) return {};
    ByteSpan bytes{0, kRowBytes};
    while (now[bytes.first] == was[bytes.first]) ++bytes.first;
    while (now[bytes.end - 1] == was[bytes.end - 1]) --bytes.end;
    std::memcpy(was + bytes.first, now + bytes.first, bytes.end - bytes.first);
    return bytes;
}

void plot(Page& page, int px, int py) {
    if (on_page(px, py)) set_bit(page, px, py);
}

void draw_line(Page& page, int x1, int y1, int x2, int y2) {
    // Level and upright lines (the ground, the logo, the gauge, the scale's
    // marks) are spans: clip them once and set their bits byte by byte or row
    // by row. Each makes exactly the pixels of the general case below.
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
    // Bresenham over the whole line; each pixel is clipped on its own, so a
    // line running off the page keeps exactly the pixels it has on it.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int px = x1;
    int py = y1;
    for (;;) {
        plot(page, px, py);
        if (px == x2 && py == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            px += sx;
        }
        if (e2 <= dx) {
            err += dx;
            py += sy;
        }
    }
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
