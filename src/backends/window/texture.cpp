#include "backends/window/texture.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "machine/palette.hpp"

namespace platform {

namespace {

constexpr uint32_t argb(Rgb c) {
    return 0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
}

// The eight texture pixels of every page byte.
constexpr auto kBytePixels = byte_pixels<uint32_t>(argb);

// The 8 x kFactor pixels of each of bytes first to end - 1 of `row`, from
// `byte_pixels`, written from `to` on: a copy of a size the compiler knows,
// a few moves a byte.
template <size_t kFactor>
void put_bytes(const uint32_t* byte_pixels, const uint8_t* row, int first, int end, unsigned char* to) {
    constexpr size_t kPixels = 8 * kFactor;
    for (int b = first; b < end; ++b, to += kPixels * sizeof(uint32_t))
        std::memcpy(to, byte_pixels + row[b] * kPixels, kPixels * sizeof(uint32_t));
}

}  // namespace

void page_to_argb(const Page& page, uint32_t* out, size_t pitch) {
    auto* line = reinterpret_cast<unsigned char*>(out);
    for (int py = 0; py < kScreenHeight; ++py, line += pitch) {
        const uint8_t* row = page.row(py);
        for (int b = 0; b < kRowBytes; ++b)
            std::memcpy(line + b * sizeof(EightPixels<uint32_t>), kBytePixels[row[b]].data(),
                        sizeof(EightPixels<uint32_t>));
    }
}

void add_changed_row(std::vector<RowSpan>& changed, int row, ByteSpan bytes) {
    if (!changed.empty() && changed.back().end == row) {
        RowSpan& rows = changed.back();
        ++rows.end;
        rows.first_byte = std::min(rows.first_byte, bytes.first);
        rows.end_byte = std::max(rows.end_byte, bytes.end);
    } else {
        changed.push_back({row, row + 1, bytes.first, bytes.end});
    }
}

ScaledPageToArgb::ScaledPageToArgb(int factor) : factor_(factor) {
    const size_t pixels_per_byte = 8 * static_cast<size_t>(factor_);
    byte_pixels_.resize(256 * pixels_per_byte);
    for (size_t byte = 0; byte < 256; ++byte) {
        for (size_t i = 0; i < pixels_per_byte; ++i)
            byte_pixels_[byte * pixels_per_byte + i] = kBytePixels[byte][i / factor_];
    }
}

void ScaledPageToArgb::write_row(const Page& page, int py, unsigned char* block, size_t pitch, int first_byte,
                                 int end_byte) const {
    // In locals: the stores below might, for all the compiler knows, change
    // the members.
    const int factor = factor_;
    const uint32_t* const byte_pixels = byte_pixels_.data();
    const size_t pixels_per_byte = 8 * static_cast<size_t>(factor);
    const uint8_t* row = page.row(py);
    const size_t left = first_byte * pixels_per_byte * sizeof(uint32_t);
    unsigned char* to = block + left;
    // The scales a window mostly has, each with a loop of its own.
    switch (factor) {
        case 1: put_bytes<1>(byte_pixels, row, first_byte, end_byte, to); break;
        case 2: put_bytes<2>(byte_pixels, row, first_byte, end_byte, to); break;
        case 3: put_bytes<3>(byte_pixels, row, first_byte, end_byte, to); break;
        default:
            for (int b = first_byte; b < end_byte; ++b) {
                const uint32_t* from = byte_pixels + row[b] * pixels_per_byte;
                // In runs of eight pixels: a copy of a fixed size the
                // compiler makes two or four moves, where one of 8 x factor
                // pixels would be a call to memcpy for every page byte.
                for (int run = 0; run < factor; ++run, to += sizeof(EightPixels<uint32_t>), from += 8)
                    std::memcpy(to, from, sizeof(EightPixels<uint32_t>));
            }
    }
    // The block's other rows are the same pixels.
    const size_t bytes = (end_byte - first_byte) * pixels_per_byte * sizeof(uint32_t);
    for (int copy = 1; copy < factor; ++copy) std::memcpy(block + copy * pitch + left, block + left, bytes);
}

void ScaledPageToArgb::write(const Page& page, uint32_t* out, size_t pitch) const {
    auto* block = reinterpret_cast<unsigned char*>(out);
    for (int py = 0; py < kScreenHeight; ++py, block += factor_ * pitch)
        write_row(page, py, block, pitch, 0, kRowBytes);
}

void ScaledPageToArgb::update(const Page& page, Page& shown, uint32_t* out, size_t pitch,
                              std::vector<RowSpan>& changed) const {
    auto* block = reinterpret_cast<unsigned char*>(out);
    for (int py = 0; py < kScreenHeight; ++py, block += factor_ * pitch) {
        const ByteSpan bytes = take_changed_bytes(page, shown, py);
        if (bytes.empty()) continue;
        write_row(page, py, block, pitch, bytes.first, bytes.end);
        add_changed_row(changed, py, bytes);
    }
}

}  // namespace platform
