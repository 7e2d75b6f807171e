#include "backends/window/tall_page.hpp"

#include <algorithm>
#include <cstring>

#include "machine/palette.hpp"

namespace platform {

namespace {

uint32_t blend(Rgb a, Rgb b, int weight) {
    const auto mix = [weight](uint8_t x, uint8_t y) {
        return static_cast<uint32_t>((x * (256 - weight) + y * weight + 128) >> 8);
    };
    return 0xFF000000u | mix(a.r, b.r) << 16 | mix(a.g, b.g) << 8 | mix(a.b, b.b);
}

}  // namespace

TallPageToArgb::TallPageToArgb(int factor)
    : factor_(factor), first_row_(kScreenHeight, -1), end_row_(kScreenHeight, 0) {
    // Window row wy covers page rows wy x 5 / (6 factor) to (wy + 1) x 5 /
    // (6 factor), less than one page row: all of one, or the end of one and
    // the start of the next, each weighing what it covers.
    const int height = kScreenHeight * 6 / 5 * factor;
    const int per_page_row = 6 * factor;  // in fifths of a window row
    rows_.resize(height);
    dirty_.resize(height);
    for (int wy = 0; wy < height; ++wy) {
        Row& row = rows_[wy];
        row.top = wy * 5 / per_page_row;
        const int past_top = (wy + 1) * 5 - (row.top + 1) * per_page_row;  // fifths into the next row
        row.bottom = past_top > 0 ? row.top + 1 : row.top;
        const int weight = past_top > 0 ? (past_top * 256 + 2) / 5 : 0;
        for (int ink = 0; ink < 4; ++ink) {
            row.colours[ink] = blend(ink & 1 ? kInk : kBackground, ink & 2 ? kInk : kBackground, weight);
        }
        for (const int py : {row.top, row.bottom}) {
            if (first_row_[py] < 0) first_row_[py] = wy;
            end_row_[py] = wy + 1;
        }
    }
}

void TallPageToArgb::write_row(const Page& page, int wy, uint32_t* out) const {
    const Row& row = rows_[wy];
    const uint8_t* top = page.row(row.top);
    const uint8_t* bottom = page.row(row.bottom);
    for (int b = 0; b < kRowBytes; ++b) {
        for (int bit = 7; bit >= 0; --bit) {
            const uint32_t colour = row.colours[((top[b] >> bit) & 1) | ((bottom[b] >> bit) & 1) << 1];
            for (int x = 0; x < factor_; ++x) *out++ = colour;
        }
    }
}

void TallPageToArgb::write(const Page& page, uint32_t* out, size_t pitch) const {
    auto* line = reinterpret_cast<unsigned char*>(out);
    for (int wy = 0; wy < height(); ++wy, line += pitch) write_row(page, wy, reinterpret_cast<uint32_t*>(line));
}

void TallPageToArgb::update(const Page& page, Page& shown, uint32_t* out, size_t pitch, std::vector<RowSpan>& changed) {
    std::fill(dirty_.begin(), dirty_.end(), 0);
    for (int py = 0; py < kScreenHeight; ++py) {
        if (std::memcmp(page.row(py), shown.row(py), kRowBytes) == 0) continue;
        std::fill(dirty_.begin() + first_row_[py], dirty_.begin() + end_row_[py], 1);
        std::memcpy(shown.row(py), page.row(py), kRowBytes);
    }
    auto* line = reinterpret_cast<unsigned char*>(out);
    for (int wy = 0; wy < height(); ++wy, line += pitch) {
        if (!dirty_[wy]) continue;
        write_row(page, wy, reinterpret_cast<uint32_t*>(line));
        if (!changed.empty() && changed.back().end == wy) {
            ++changed.back().end;
        } else {
            changed.push_back({wy, wy + 1});
        }
    }
}

}  // namespace platform
