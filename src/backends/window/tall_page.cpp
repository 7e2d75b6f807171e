#include "backends/window/tall_page.hpp"

#include <algorithm>
#include <array>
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

// Four pixels: half a page byte.
using FourPixels = std::array<uint32_t, 4>;

}  // namespace

TallPageToArgb::TallPageToArgb(int factor)
    : factor_(factor), first_row_(kScreenHeight, -1), end_row_(kScreenHeight, 0) {
    // Window row wy covers page rows wy x 5 / (6 factor) to (wy + 1) x 5 /
    // (6 factor), less than one page row: all of one, or the end of one and
    // the start of the next, each weighing what it covers.
    const int height = kScreenHeight * 6 / 5 * factor;
    const int per_page_row = 6 * factor;  // in fifths of a window row
    rows_.resize(height);
    dirty_.assign(height, ByteSpan{});
    for (int wy = 0; wy < height; ++wy) {
        Row& row = rows_[wy];
        row.top = wy * 5 / per_page_row;
        const int past_top = (wy + 1) * 5 - (row.top + 1) * per_page_row;  // fifths into the next row
        row.bottom = past_top > 0 ? row.top + 1 : row.top;
        const int weight = past_top > 0 ? (past_top * 256 + 2) / 5 : 0;
        for (int ink = 0; ink < 4; ++ink) {
            row.colours[ink] = blend(ink & 1 ? kInk : kBackground, ink & 2 ? kInk : kBackground, weight);
        }
        row.blend = past_top > 0 ? past_top : 0;
        row.same_as_above = wy > 0 && !row.blended() && !rows_[wy - 1].blended() && rows_[wy - 1].top == row.top;
        for (const int py : {row.top, row.bottom}) {
            if (first_row_[py] < 0) first_row_[py] = wy;
            end_row_[py] = wy + 1;
        }
    }
    const size_t pixels_per_byte = 8 * static_cast<size_t>(factor_);
    byte_pixels_.resize(256 * pixels_per_byte);
    for (size_t byte = 0; byte < 256; ++byte) {
        for (size_t i = 0; i < pixels_per_byte; ++i)
            byte_pixels_[byte * pixels_per_byte + i] = rows_[0].colours[(byte >> (7 - i / factor_)) & 1 ? 3 : 0];
    }
    const size_t pixels_per_pair = pixels_per_byte / 2;
    pair_pixels_.resize(4 * 256 * pixels_per_pair);
    bool made[4] = {};
    for (const Row& row : rows_) {
        if (row.blend == 0 || made[row.blend - 1]) continue;
        made[row.blend - 1] = true;
        uint32_t* table = pair_pixels_.data() + (row.blend - 1) * 256 * pixels_per_pair;
        for (size_t pair = 0; pair < 256; ++pair) {
            for (size_t i = 0; i < pixels_per_pair; ++i) {
                const size_t bit = 3 - i / factor_;
                table[pair * pixels_per_pair + i] = row.colours[((pair >> bit) & 1) | ((pair >> (bit + 4)) & 1) << 1];
            }
        }
    }
}

// Copies of a fixed size, which the compiler makes a few vector moves. A row
// of one page row is that row's pixels from the table, as the 1:1 picture
// has them; a blended row's pixels come four at a time from its weight's
// table; a row the same as the one above it (one page row, shown again) is
// a copy of it.
void TallPageToArgb::write_row(const Page& page, int wy, unsigned char* line, size_t pitch, int first_byte,
                               int end_byte) const {
    const Row& row = rows_[wy];
    const int factor = factor_;
    const size_t pixels_per_byte = 8 * static_cast<size_t>(factor);
    const size_t left = first_byte * pixels_per_byte * sizeof(uint32_t);
    unsigned char* to = line + left;
    if (row.same_as_above) {
        std::memcpy(to, to - pitch, (end_byte - first_byte) * pixels_per_byte * sizeof(uint32_t));
        return;
    }
    const uint8_t* top = page.row(row.top);
    if (!row.blended()) {
        const uint32_t* const byte_pixels = byte_pixels_.data();
        for (int b = first_byte; b < end_byte; ++b) {
            const uint32_t* from = byte_pixels + top[b] * pixels_per_byte;
            for (int run = 0; run < factor; ++run, to += sizeof(EightPixels<uint32_t>), from += 8)
                std::memcpy(to, from, sizeof(EightPixels<uint32_t>));
        }
        return;
    }
    // Each half of a page byte with the half below it: four pixels from the
    // table of the row's weight.
    const size_t pixels_per_pair = pixels_per_byte / 2;
    const uint32_t* const pairs = pair_pixels_.data() + (row.blend - 1) * 256 * pixels_per_pair;
    const uint8_t* bottom = page.row(row.bottom);
    for (int b = first_byte; b < end_byte; ++b) {
        const unsigned t = top[b], u = bottom[b];
        for (const unsigned pair : {t >> 4 | (u & 0xF0), (t & 0x0F) | (u & 0x0F) << 4}) {
            const uint32_t* from = pairs + pair * pixels_per_pair;
            for (int run = 0; run < factor; ++run, to += sizeof(FourPixels), from += 4)
                std::memcpy(to, from, sizeof(FourPixels));
        }
    }
}

void TallPageToArgb::write(const Page& page, uint32_t* out, size_t pitch) const {
    auto* line = reinterpret_cast<unsigned char*>(out);
    for (int wy = 0; wy < height(); ++wy, line += pitch) write_row(page, wy, line, pitch, 0, kRowBytes);
}

void TallPageToArgb::update(const Page& page, Page& shown, uint32_t* out, size_t pitch, std::vector<RowSpan>& changed) {
    for (int py = 0; py < kScreenHeight; ++py) {
        const ByteSpan bytes = take_changed_bytes(page, shown, py);
        if (bytes.empty()) continue;
        for (int wy = first_row_[py]; wy < end_row_[py]; ++wy) {
            ByteSpan& dirty = dirty_[wy];
            dirty.first = std::min(dirty.first, bytes.first);
            dirty.end = std::max(dirty.end, bytes.end);
        }
    }
    auto* line = reinterpret_cast<unsigned char*>(out);
    for (int wy = 0; wy < height(); ++wy, line += pitch) {
        const ByteSpan bytes = dirty_[wy];
        if (bytes.empty()) continue;
        dirty_[wy] = ByteSpan{};
        // A row the same as the one above has the same bytes to write, and
        // they are written there by now.
        write_row(page, wy, line, pitch, bytes.first, bytes.end);
        add_changed_row(changed, wy, bytes);
    }
}

}  // namespace platform
