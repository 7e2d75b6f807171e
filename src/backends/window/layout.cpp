/*
 * Fits the picture's shape into an output: picture_rect by whole factors while one fits,
 * fitted_rect at any size. Both centre the result and keep each side at least one pixel.
 */
#include "backends/window/layout.hpp"

#include <algorithm>
#include <cmath>

#include "machine/raster.hpp"

namespace platform {

int picture_width() { return kScreenWidth; }

int picture_height(bool aspect_4_3) { return aspect_4_3 ? kScreenHeight * 6 / 5 : kScreenHeight; }

PixelRect picture_rect(int w, int h, bool aspect_4_3) {
    const int pw = picture_width(), ph = picture_height(aspect_4_3);
    // With 4:3, 1500 x 900 gives min(2, 1) = 1: 640 x 480 at (430, 210).
    const int factor = std::min(w / pw, h / ph);
    int dw, dh;
    if (factor >= 1) {
        dw = pw * factor;
        dh = ph * factor;
    } else {
        // 320 x 300 without 4:3 gives min(0.5, 0.75): 320 x 200 at (0, 50).
        const double s = std::min(static_cast<double>(w) / pw, static_cast<double>(h) / ph);
        dw = std::max(1, static_cast<int>(std::lround(pw * s)));
        dh = std::max(1, static_cast<int>(std::lround(ph * s)));
    }
    return {(w - dw) / 2, (h - dh) / 2, dw, dh};
}

int largest_fitting_scale(int desktop_w, int desktop_h, bool aspect_4_3) {
    return std::max(1, std::min(desktop_w / picture_width(), desktop_h / picture_height(aspect_4_3)));
}

PixelRect fitted_rect(int w, int h, bool aspect_4_3) {
    const long pw = picture_width(), ph = picture_height(aspect_4_3);
    // Adding half the divisor rounds in whole numbers: 1000 x 1000 with 4:3 gives dh = 960640 /
    // 1280 = 750.
    long dw = w, dh = h;
    // The side that runs out first is filled; the other is rounded to the
    // nearest pixel of the shape.
    if (w * ph <= h * pw)
        dh = std::max(1L, (2 * w * ph + pw) / (2 * pw));
    else
        dw = std::max(1L, (2 * h * pw + ph) / (2 * ph));
    return {static_cast<int>((w - dw) / 2), static_cast<int>((h - dh) / 2), static_cast<int>(dw), static_cast<int>(dh)};
}

}  // namespace platform
