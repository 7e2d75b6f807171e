// Makes the game's icon at build time from a picture of its own screen: cuts a
// square out of a PNG snap (the R of the title logo) and scales it to one
// icon size, each icon pixel the exact area average of the screen pixels it
// covers.
//
//   icon_gen SNAP.png X Y SIDE SIZE OUT.png
#include <png.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

bool parse_int(std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

// The share of source pixel `i` in the output pixel that covers [a, b).
double overlap(int i, double a, double b) { return std::max(0.0, std::min(b, i + 1.0) - std::max(a, double(i))); }

}  // namespace

int main(int argc, char** argv) {
    int x = 0, y = 0, side = 0, size = 0;
    if (argc != 7 || !parse_int(argv[2], x) || !parse_int(argv[3], y) || !parse_int(argv[4], side) ||
        !parse_int(argv[5], size) || side == 0 || size == 0) {
        std::fprintf(stderr, "usage: icon_gen SNAP.png X Y SIDE SIZE OUT.png\n");
        return 2;
    }
    png_image snap{};
    snap.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&snap, argv[1])) {
        std::fprintf(stderr, "icon_gen: %s: %s\n", argv[1], snap.message);
        return 1;
    }
    snap.format = PNG_FORMAT_RGB;
    std::vector<png_byte> screen(PNG_IMAGE_SIZE(snap));
    if (!png_image_finish_read(&snap, nullptr, screen.data(), 0, nullptr)) {
        std::fprintf(stderr, "icon_gen: %s: %s\n", argv[1], snap.message);
        return 1;
    }
    if (x + side > int(snap.width) || y + side > int(snap.height)) {
        std::fprintf(stderr, "icon_gen: the square %d+%d+%d lies outside the %ux%u snap\n", side, x, y, snap.width,
                     snap.height);
        return 1;
    }

    const double step = double(side) / size;
    std::vector<png_byte> icon(size_t(size) * size * 3);
    for (int oy = 0; oy < size; ++oy) {
        for (int ox = 0; ox < size; ++ox) {
            const double ax = ox * step, bx = ax + step, ay = oy * step, by = ay + step;
            double sum[3] = {0, 0, 0};
            for (int sy = int(ay); sy < std::min(side, int(by) + 1); ++sy) {
                for (int sx = int(ax); sx < std::min(side, int(bx) + 1); ++sx) {
                    const double w = overlap(sx, ax, bx) * overlap(sy, ay, by);
                    const png_byte* p = &screen[(size_t(y + sy) * snap.width + x + sx) * 3];
                    for (int c = 0; c < 3; ++c) sum[c] += w * p[c];
                }
            }
            for (int c = 0; c < 3; ++c) icon[(size_t(oy) * size + ox) * 3 + c] = png_byte(sum[c] / (step * step) + 0.5);
        }
    }

    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = size;
    out.height = size;
    out.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&out, argv[6], 0, icon.data(), 0, nullptr)) {
        std::fprintf(stderr, "icon_gen: %s: %s\n", argv[6], out.message);
        return 1;
    }
    return 0;
}
