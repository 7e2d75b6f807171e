// A page as the window's pixels: one 32-bit ARGB8888 pixel for each pixel of
// the page, background or ink; or, already scaled, a square block of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/raster.hpp"

namespace platform {

inline constexpr size_t kTextureRowBytes = kScreenWidth * sizeof(uint32_t);

// A run of page rows, first to end - 1, and the bytes of them that changed,
// first_byte to end_byte - 1 (eight pixels a byte).
struct RowSpan {
    int first, end;
    int first_byte = 0, end_byte = kRowBytes;
    bool operator==(const RowSpan&) const = default;
};

// Adds row `row`'s bytes `bytes` to `changed`: to its last run where that
// ends at `row`, else as a run of its own.
void add_changed_row(std::vector<RowSpan>& changed, int row, ByteSpan bytes);

// Writes the page's 640 x 400 pixels to `out`, rows `pitch` bytes apart (a
// multiple of 4, at least kTextureRowBytes).
void page_to_argb(const Page& page, uint32_t* out, size_t pitch = kTextureRowBytes);

// The page at a whole factor: each of its pixels a factor x factor block, so
// that where the CPU draws the window, nothing is left to scale. Holds the
// 8 x factor pixels of every page byte (8 KiB a factor), made once.
class ScaledPageToArgb {
public:
    explicit ScaledPageToArgb(int factor = 1);  // factor >= 1

    int factor() const { return factor_; }

    // Writes the page's 640 factor x 400 factor pixels to `out`, rows `pitch`
    // bytes apart (a multiple of 4, at least factor x kTextureRowBytes).
    void write(const Page& page, uint32_t* out, size_t pitch) const;

    // The same for pixels at `out` that already show the page `shown` at
    // this factor: only the bytes of page rows that differ are written, and
    // copied into `shown`; each run of such rows is added to `changed`.
    void update(const Page& page, Page& shown, uint32_t* out, size_t pitch, std::vector<RowSpan>& changed) const;

private:
    // The factor pixel rows of page row `py`, from `block`, where they show
    // bytes first_byte to end_byte - 1 of it.
    void write_row(const Page& page, int py, unsigned char* block, size_t pitch, int first_byte, int end_byte) const;

    int factor_;
    std::vector<uint32_t> byte_pixels_;  // 8 x factor_ for each page byte
};

}  // namespace platform
