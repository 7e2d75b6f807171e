#include "backends/window/sharp_page.hpp"

#include <algorithm>

#include "machine/palette.hpp"

namespace platform {

namespace {

// The taps of `out` window pixels across `in` page pixels: the copy at the
// whole factor at or above out / in is sampled linearly at each window
// pixel's centre, as a GPU's linear filter and a canvas's smoothing do.
// Worked out in whole numbers, so each size gives the same picture
// anywhere.
template <typename Tap>
std::vector<Tap> taps(int out, int in) {
    const long factor = std::max(1L, (static_cast<long>(out) + in - 1) / in);
    const long copy = factor * in;  // at least `out`
    std::vector<Tap> result(static_cast<size_t>(out));
    for (long x = 0; x < out; ++x) {
        // The window pixel's centre in copy pixels, less half a copy pixel:
        // ((2x + 1) copy / out - 1) / 2, never below 0 as copy >= out.
        const long twice = (2 * x + 1) * copy - out;
        const long at = twice / (2 * out);
        const long rest = twice % (2 * out);  // in 1 / (2 out) of a copy pixel
        const long next = std::min(at + 1, copy - 1);
        Tap& tap = result[static_cast<size_t>(x)];
        tap.first = static_cast<int>(at / factor);
        tap.second = static_cast<int>(next / factor);
        tap.weight = tap.second == tap.first ? 0 : static_cast<int>((rest * 256 + out) / (2 * out));
        if (tap.weight == 256) tap = {tap.second, tap.second, 0};
        if (tap.weight == 0) tap.second = tap.first;
    }
    return result;
}

// The colour of `ink` 256ths of the way from the background to the ink, as
// blend() has it, in arithmetic a compiler makes vector instructions of.
uint32_t ink_colour(uint32_t ink) {
    const auto channel = [ink](int from, int to, int shift) {
        return static_cast<uint32_t>(from + (((to - from) * static_cast<int>(ink) + 128) >> 8)) << shift;
    };
    return 0xFF000000u | channel(kBackground.r, kInk.r, 16) | channel(kBackground.g, kInk.g, 8) |
           channel(kBackground.b, kInk.b, 0);
}

// A page byte or row no window pixel shows (at less than half the page's
// size) is seen in none: an empty span where the next one seen starts, so
// that a run of spans from one to another still covers all between.
void close_gaps(std::vector<SharpPageToArgb::Span>& spans, int size) {
    int next = size;
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
        if (span->empty()) *span = {next, next};
        next = span->first;
    }
}

}  // namespace

SharpPageToArgb::SharpPageToArgb(int width, int height) {
    const std::vector<Tap> across = taps<Tap>(width, kScreenWidth);
    const std::vector<Tap> down = taps<Tap>(height, kScreenHeight);
    columns_.resize(across.size());
    byte_columns_.assign(kRowBytes, Span{width, 0});
    for (size_t x = 0; x < across.size(); ++x) {
        const Tap& tap = across[x];
        columns_[x] = {static_cast<uint16_t>(tap.first / 8),        static_cast<uint16_t>(tap.second / 8),
                       static_cast<uint8_t>(0x80 >> tap.first % 8), static_cast<uint8_t>(0x80 >> tap.second % 8),
                       static_cast<uint16_t>(256 - tap.weight),     static_cast<uint16_t>(tap.weight)};
        for (const int byte : {tap.first / 8, tap.second / 8}) {
            Span& span = byte_columns_[byte];
            span.first = std::min(span.first, static_cast<int>(x));
            span.end = static_cast<int>(x) + 1;
        }
    }
    close_gaps(byte_columns_, width);
    rows_.resize(down.size());
    page_row_rows_.assign(kScreenHeight, Span{height, 0});
    for (size_t y = 0; y < down.size(); ++y) {
        rows_[y] = down[y];
        for (const int py : {down[y].first, down[y].second}) {
            Span& span = page_row_rows_[py];
            span.first = std::min(span.first, static_cast<int>(y));
            span.end = static_cast<int>(y) + 1;
        }
    }
    close_gaps(page_row_rows_, height);
    dirty_.assign(down.size(), Span{});
    // Made for a blank page.
    coverage_.assign(static_cast<size_t>(kScreenHeight) * across.size(), 0);
}

void SharpPageToArgb::cover(const Page& page) {
    const Column* const columns = columns_.data();
    for (int py = 0; py < kScreenHeight; ++py) {
        const ByteSpan bytes = take_changed_bytes(page, covered_, py);
        if (bytes.empty()) continue;
        const uint8_t* bits = page.row(py);
        uint16_t* ink = coverage_.data() + static_cast<size_t>(py) * columns_.size();
        for (int x = byte_columns_[bytes.first].first; x < byte_columns_[bytes.end - 1].end; ++x) {
            const Column& c = columns[x];
            ink[x] = static_cast<uint16_t>(((bits[c.byte0] & c.mask0) != 0 ? c.weight0 : 0) +
                                           ((bits[c.byte1] & c.mask1) != 0 ? c.weight1 : 0));
        }
    }
}

void SharpPageToArgb::write_row(int wy, uint32_t* line, int first, int end) const {
    const Tap& row = rows_[wy];
    const uint16_t* top = coverage_.data() + static_cast<size_t>(row.first) * columns_.size();
    if (row.weight == 0) {
        for (int x = first; x < end; ++x) line[x] = ink_colour(top[x]);
        return;
    }
    const uint16_t* bottom = coverage_.data() + static_cast<size_t>(row.second) * columns_.size();
    const uint32_t upper = 256 - row.weight, lower = row.weight;
    for (int x = first; x < end; ++x) line[x] = ink_colour((top[x] * upper + bottom[x] * lower + 128) >> 8);
}

void SharpPageToArgb::write(const Page& page, uint32_t* out, size_t pitch) {
    cover(page);
    auto* line = reinterpret_cast<unsigned char*>(out);
    for (int wy = 0; wy < height(); ++wy, line += pitch) write_row(wy, reinterpret_cast<uint32_t*>(line), 0, width());
}

void SharpPageToArgb::update(const Page& page, Page& shown, uint32_t* out, size_t pitch,
                             std::vector<PixelRect>& changed) {
    for (int py = 0; py < kScreenHeight; ++py) {
        const ByteSpan bytes = take_changed_bytes(page, shown, py);
        if (bytes.empty()) continue;
        const Span columns{byte_columns_[bytes.first].first, byte_columns_[bytes.end - 1].end};
        const Span rows = page_row_rows_[py];
        for (int wy = rows.first; wy < rows.end; ++wy) {
            Span& dirty = dirty_[wy];
            dirty =
                dirty.empty() ? columns : Span{std::min(dirty.first, columns.first), std::max(dirty.end, columns.end)};
        }
    }
    cover(page);
    auto* line = reinterpret_cast<unsigned char*>(out);
    bool in_band = false;  // the last row written ends the last band in `changed`
    for (int wy = 0; wy < height(); ++wy, line += pitch) {
        const Span columns = dirty_[wy];
        if (columns.empty()) {
            in_band = false;
            continue;
        }
        dirty_[wy] = Span{};
        write_row(wy, reinterpret_cast<uint32_t*>(line), columns.first, columns.end);
        if (in_band) {
            PixelRect& band = changed.back();
            const int right = std::max(band.x + band.w, columns.end);
            band.x = std::min(band.x, columns.first);
            band.w = right - band.x;
            ++band.h;
        } else {
            changed.push_back({columns.first, wy, columns.end - columns.first, 1});
            in_band = true;
        }
    }
}

}  // namespace platform
