// Compares a screenshot of the game's window (an X window dump from xwd, or
// a binary PPM as grim takes one on Wayland) with a page the headless run saved as PNG, over one region of the 640 x 400
// screen: every screen pixel of the region must show in the window as a
// whole-factor block of exactly the ink or background colour.
//
// With 4:3 the picture is 1.2 times as tall: each screen row spans 1.2 x
// factor window rows, and those between two screen rows may blend them. Then
// every window row of a screen pixel's span must be its colour or a blend of
// it with its neighbour's above or below; from factor 2 (two whole rows a
// screen row before the blending) at least one must be exactly its colour;
// and every row must weigh the same: a lone row of ink (background two rows
// above and below) must add up to 1.2 x factor rows of ink in the window,
// within 0.2 of a row.
//
// With `fitted` the picture is the largest of its shape the window holds,
// at any size (sharp bilinear): box-filtered back to the page's pixels, at
// most 150 of the region's may differ.
//
//   xwd_compare WINDOW.xwd|WINDOW.ppm PAGE.png X Y W H [4:3] [fitted]
//
// Exit status 0 when they agree, 1 when they differ, 2 on bad input.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "backends/window/layout.hpp"
#include "e2e/box_filter.hpp"
#include "machine/palette.hpp"
#include "machine/raster.hpp"

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, rows top to bottom
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

uint32_t big_endian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

int mask_shift(uint32_t mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// XWD version 7: a header of big-endian 32-bit fields, the window's name,
// the colour map, then the pixels in the byte order the header gives. Only
// the true-colour dumps of 24- and 32-bit screens are read.
bool read_xwd(const std::string& path, Image& image, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    if (data.size() < 100) return error = "too short for an XWD header", false;
    auto field = [&](int i) { return big_endian32(bytes + 4 * i); };
    const uint32_t header_size = field(0), version = field(1), format = field(2);
    const uint32_t width = field(4), height = field(5), byte_order = field(7);
    const uint32_t bits_per_pixel = field(11), bytes_per_line = field(12);
    const uint32_t red_mask = field(14), green_mask = field(15), blue_mask = field(16);
    const uint32_t ncolors = field(19);
    if (version != 7 || format != 2) return error = "not an XWD version 7 ZPixmap", false;
    if (bits_per_pixel != 32) return error = "only 32 bits a pixel are read", false;
    const size_t start = size_t(header_size) + size_t(ncolors) * 12;
    if (width == 0 || height == 0 || width > 16384 || height > 16384 || bytes_per_line < width * 4 ||
        data.size() < start + size_t(bytes_per_line) * height) {
        return error = "pixel data missing or sizes out of range", false;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgb.resize(size_t(width) * height);
    const int rs = mask_shift(red_mask), gs = mask_shift(green_mask), bs = mask_shift(blue_mask);
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* row = bytes + start + size_t(y) * bytes_per_line;
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = row + 4 * x;
            const uint32_t v = byte_order == 0
                                   ? uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]
                                   : big_endian32(p);
            const uint32_t r = (v & red_mask) >> rs, g = (v & green_mask) >> gs, b = (v & blue_mask) >> bs;
            image.rgb[size_t(y) * width + x] = r << 16 | g << 8 | b;
        }
    }
    return true;
}

// A binary PPM ("P6"): width, height and a maximum of 255 in text, then
// three bytes a pixel.
bool read_ppm(const std::string& path, Image& image, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    if (!(in >> magic >> width >> height >> maximum) || magic != "P6" || maximum != 255 || width <= 0 || height <= 0 ||
        width > 16384 || height > 16384) {
        return error = "not a binary PPM of 8-bit channels", false;
    }
    in.get();
    std::vector<unsigned char> pixels(size_t(width) * height * 3);
    if (!in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()))) {
        return error = "pixel data missing", false;
    }
    image.width = width;
    image.height = height;
    image.rgb.resize(size_t(width) * height);
    for (size_t i = 0; i < image.rgb.size(); ++i) {
        image.rgb[i] = uint32_t(pixels[3 * i]) << 16 | uint32_t(pixels[3 * i + 1]) << 8 | pixels[3 * i + 2];
    }
    return true;
}

bool read_png(const std::string& path, Image& image, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return error = png.message, false;
    png.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) return error = png.message, false;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(size_t(png.width) * png.height);
    for (size_t i = 0; i < image.rgb.size(); ++i) {
        image.rgb[i] = uint32_t(pixels[3 * i]) << 16 | uint32_t(pixels[3 * i + 1]) << 8 | pixels[3 * i + 2];
    }
    return true;
}

uint32_t packed(platform::Rgb c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

int channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// Whether `c` lies between colours a and b in every channel.
bool blend_of(uint32_t c, uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16}) {
        const int v = channel(c, shift), lo = std::min(channel(a, shift), channel(b, shift)),
                  hi = std::max(channel(a, shift), channel(b, shift));
        if (v < lo || v > hi) return false;
    }
    return true;
}

// The picture as large as the window holds, box-filtered back to the page.
int compare_fitted(const Image& window, const Image& page, const platform::PixelRect& region, bool aspect_4_3) {
    constexpr long kMostDiffering = 150;
    const int rows = aspect_4_3 ? 480 : 400;
    // The room's limiting side, filled; the other side of the game's shape.
    platform::PixelRect area{0, 0, window.width, window.height};
    if (static_cast<long>(window.width) * rows > static_cast<long>(window.height) * 640)
        area.w = static_cast<int>(std::lround(window.height * 640.0 / rows));
    else
        area.h = static_cast<int>(std::lround(window.width * rows / 640.0));
    area.x = (window.width - area.w) / 2;
    area.y = (window.height - area.h) / 2;
    const uint32_t background = packed(platform::kBackground);
    const int g_ink = channel(packed(platform::kInk), 8), g_bg = channel(background, 8);
    const auto ink_at = [&](int x, int y) {
        return static_cast<double>(channel(window.at(x, y), 8) - g_bg) / (g_ink - g_bg);
    };
    const auto page_ink = [&](int x, int y) { return page.at(x, y) != background; };
    const long wrong = renda_test::box_filtered_differences(area, region, ink_at, page_ink);
    std::printf(
        "xwd_compare: %dx%d window, picture %dx%d%s at (%d, %d) box-filtered to 640x400; region %dx%d at "
        "(%d, %d): %ld pixels differ (at most %ld)\n",
        window.width, window.height, area.w, area.h, aspect_4_3 ? " 4:3" : "", area.x, area.y, region.w, region.h,
        region.x, region.y, wrong, kMostDiffering);
    return wrong <= kMostDiffering ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    bool aspect_4_3 = false, fitted = false, known = argc >= 7;
    for (int i = 7; i < argc; ++i) {
        const std::string word = argv[i];
        aspect_4_3 = aspect_4_3 || word == "4:3";
        fitted = fitted || word == "fitted";
        known = known && (word == "4:3" || word == "fitted");
    }
    if (!known) {
        std::fprintf(stderr, "usage: xwd_compare WINDOW.xwd|WINDOW.ppm PAGE.png X Y W H [4:3] [fitted]\n");
        return 2;
    }
    Image window, page;
    std::string error;
    const std::string shot = argv[1];
    const bool ppm = shot.size() > 4 && shot.compare(shot.size() - 4, 4, ".ppm") == 0;
    if (!(ppm ? read_ppm(shot, window, error) : read_xwd(shot, window, error))) {
        std::fprintf(stderr, "xwd_compare: %s: %s\n", argv[1], error.c_str());
        return 2;
    }
    if (!read_png(argv[2], page, error)) {
        std::fprintf(stderr, "xwd_compare: %s: %s\n", argv[2], error.c_str());
        return 2;
    }
    if (page.width != platform::kScreenWidth || page.height != platform::kScreenHeight) {
        std::fprintf(stderr, "xwd_compare: %s is %dx%d, not a page\n", argv[2], page.width, page.height);
        return 2;
    }
    const int rx = std::atoi(argv[3]), ry = std::atoi(argv[4]), rw = std::atoi(argv[5]), rh = std::atoi(argv[6]);
    if (rx < 0 || ry < 0 || rw <= 0 || rh <= 0 || rx + rw > page.width || ry + rh > page.height) {
        std::fprintf(stderr, "xwd_compare: region out of the page\n");
        return 2;
    }

    const uint32_t ink = packed(platform::kInk), background = packed(platform::kBackground);
    if (fitted) return compare_fitted(window, page, {rx, ry, rw, rh}, aspect_4_3);

    const platform::PixelRect area = platform::picture_rect(window.width, window.height, aspect_4_3);
    const int factor = area.w / platform::kScreenWidth;
    const int rows = aspect_4_3 ? factor * 6 : factor;  // window rows of every 5 screen rows in 4:3, else of 1
    const int per = aspect_4_3 ? 5 : 1;
    if (factor < 1 || area.w != factor * platform::kScreenWidth || area.h * per != rows * platform::kScreenHeight) {
        std::fprintf(stderr, "xwd_compare: a %dx%d window shows no whole-factor picture\n", window.width,
                     window.height);
        return 2;
    }
    auto page_colour = [&](int gx, int gy) {
        return gy < 0 || gy >= page.height || page.at(gx, gy) == background ? background : ink;
    };
    // The window rows of screen row gy, by nearest: [first, end).
    auto span_first = [&](int gy) { return area.y + gy * rows / per; };
    long wrong = 0;  // screen pixels not shown as they should be
    auto report = [&](int gx, int gy, uint32_t got, uint32_t want, const char* how) {
        if (wrong < 10) {
            std::fprintf(stderr, "xwd_compare: screen pixel (%d, %d) shows %06x in the window, not %06x%s\n", gx, gy,
                         got, want, how);
        }
        ++wrong;
    };
    for (int gy = ry; gy < ry + rh; ++gy) {
        for (int gx = rx; gx < rx + rw; ++gx) {
            const uint32_t want = page_colour(gx, gy);
            const uint32_t above = page_colour(gx, gy - 1), below = page_colour(gx, gy + 1);
            const int x0 = area.x + gx * factor;
            bool exact_row = false;
            uint32_t bad = want;
            for (int wy = span_first(gy); wy < span_first(gy + 1); ++wy) {
                bool row_exact = true;
                for (int dx = 0; dx < factor; ++dx) {
                    const uint32_t got = window.at(x0 + dx, wy);
                    row_exact = row_exact && got == want;
                    if (got != want && !blend_of(got, want, above) && !blend_of(got, want, below)) bad = got;
                }
                exact_row = exact_row || row_exact;
            }
            if (bad != want) {
                report(gx, gy, bad, want, "");
            } else if (!exact_row && (!aspect_4_3 || factor >= 2)) {
                report(gx, gy, window.at(x0, span_first(gy)), want, " in any row of its span");
            } else if (aspect_4_3 && want == ink && page_colour(gx, gy - 2) == background && above == background &&
                       below == background && page_colour(gx, gy + 2) == background) {
                // A lone row of ink: its weight in the window.
                double weight = 0;
                const int g_ink = channel(ink, 8), g_bg = channel(background, 8);
                for (int wy = std::max(area.y, span_first(gy) - 1); wy <= span_first(gy + 1) && wy < area.y + area.h;
                     ++wy) {
                    weight += static_cast<double>(channel(window.at(x0, wy), 8) - g_bg) / (g_ink - g_bg);
                }
                const double even = 1.2 * factor;
                if (weight < even - 0.1 || weight > even + 0.1) {
                    if (wrong < 10) {
                        std::fprintf(stderr, "xwd_compare: screen row %d weighs %.2f window rows at x %d, not %.2f\n",
                                     gy, weight, gx, even);
                    }
                    ++wrong;
                }
            }
        }
    }
    std::printf("xwd_compare: %dx%d window, picture %dx%s at (%d, %d); region %dx%d at (%d, %d): %ld pixels differ\n",
                window.width, window.height, factor, aspect_4_3 ? " 4:3" : "", area.x, area.y, rw, rh, rx, ry, wrong);
    return wrong == 0 ? 0 : 1;
}
