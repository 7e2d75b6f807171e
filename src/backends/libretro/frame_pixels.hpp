// A page as the frontend's picture: 640 x 400 pixels of XRGB8888.
#pragma once

#include <array>
#include <cstdint>

#include "machine/raster.hpp"

namespace platform {

using XrgbFrame = std::array<uint32_t, kScreenWidth * kScreenHeight>;

inline constexpr uint32_t kXrgbInk = 0x00EEEEEE;
inline constexpr uint32_t kXrgbBackground = 0x00000000;

// Every pixel of `page` into `frame`, rows top to bottom.
void to_xrgb(const Page& page, XrgbFrame& frame);

// The picture last sent, kept: a page shown on it converts only the bytes
// that differ from the page it shows now.
class XrgbPicture {
public:
    // Makes the picture `page`'s; false when it already was.
    bool show(const Page& page);
    // The next page is converted whole (a new game).
    void forget() { whole_ = false; }
    const uint32_t* pixels() const { return frame_.data(); }

private:
    XrgbFrame frame_{};
    Page shown_;
    bool whole_ = false;  // frame_ is shown_'s, every pixel
};

}  // namespace platform
