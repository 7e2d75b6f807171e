#include "platform/raster.hpp"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

bool on_page(int px, int py) {
    return px >= 0 && px < kScreenWidth && py >= 0 && py < kScreenHeight;
}

void set_bit(Page& page, int px, int py) {
    page.bits[static_cast<size_t>(py * kRowBytes + (px >> 3))] |= static_cast<uint8_t>(0x80u >> (px & 7));
}

}  // namespace

void plot(Page& page, int px, int py) {
    if (on_page(px, py)) set_bit(page, px, py);
}

void draw_line(Page& page, int x1, int y1, int x2, int y2) {
    // Bresenham over the whole line; each pixel is clipped on its own, so a
    // line running off the page keeps exactly the pixels it has on it.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    if (dy == 0 && y1 >= 0 && y1 < kScreenHeight) {
        // Horizontal: the ground lines; clip the span once.
        int lo = std::max(std::min(x1, x2), 0);
        int hi = std::min(std::max(x1, x2), kScreenWidth - 1);
        for (int px = lo; px <= hi; ++px) set_bit(page, px, y1);
        return;
    }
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

void blit_row(Page& page, int px, int py, uint16_t bits, int width) {
    if (py < 0 || py >= kScreenHeight || width <= 0) return;
    uint32_t row = bits & static_cast<uint16_t>(0xFFFFu << (16 - width));
    if (px <= -16 || px >= kScreenWidth || row == 0) return;
    // Place the row in a 32-bit window starting at byte (px >> 3), then drop
    // whatever falls left of column 0 or right of column 639.
    int start = px >> 3;  // arithmetic shift: floor for negative px
    int shift = px - start * 8;
    uint32_t window = (row << 16) >> shift;  // bits 31..0 cover 32 columns
    uint8_t* out = page.row(py);
    for (int i = 0; i < 4; ++i) {
        int byte = start + i;
        uint8_t v = static_cast<uint8_t>(window >> (24 - 8 * i));
        if (v != 0 && byte >= 0 && byte < kRowBytes) out[byte] |= v;
    }
}

}  // namespace platform
