// Where the 640 x 400 picture goes in the window: as large as the window
// allows, or at a whole factor, letterboxed, square pixels or a PC-98
// monitor's 4:3 picture.
#pragma once

namespace platform {

struct PixelRect {
    int x, y, w, h;
    bool operator==(const PixelRect&) const = default;
};

// The picture's shape in square pixels at scale 1: 640 x 400, or 640 x 480
// when each pixel is shown 1.2 times as tall as wide (a 4:3 monitor).
int picture_width();
int picture_height(bool aspect_4_3);

// The picture in an output of w x h pixels: the largest whole factor that
// fits, centred; in an output too small for factor 1, the largest size of
// the same shape that fits.
PixelRect picture_rect(int w, int h, bool aspect_4_3);

// The largest whole factor at which the picture fits a desktop of w x h; 1
// where not even that fits.
int largest_fitting_scale(int desktop_w, int desktop_h, bool aspect_4_3);

// The picture in an output of w x h pixels at any size: the largest of its
// shape that fits, centred, filling the output's width or its height.
PixelRect fitted_rect(int w, int h, bool aspect_4_3);

}  // namespace platform
