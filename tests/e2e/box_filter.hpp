// A picture of the page at any size, box-filtered back to the page's 640 x
// 400 pixels: each page pixel the mean of the window pixels its area covers
// (edge pixels weighed by how much of them it covers), ink where that is
// nearer the ink than the background. Counts the page pixels that come out
// otherwise than the page has them.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "backends/window/layout.hpp"
#include "machine/raster.hpp"

namespace renda_test {

// `ink_at(x, y)`: how much of the ink window pixel (x, y) shows, 0 to 1;
// `page_ink(gx, gy)`: whether the page has ink there. The picture is
// `area` of the window; the page pixels of `region` are counted.
template <typename InkAt, typename PageInk>
long box_filtered_differences(const platform::PixelRect& area, const platform::PixelRect& region, InkAt ink_at,
                              PageInk page_ink) {
    struct Cover {
        int first, end;   // window pixels
        double from, to;  // the area's edges in window pixels
    };
    const auto covers = [](int at, int size, int pixels) {
        std::vector<Cover> result(static_cast<size_t>(pixels));
        for (int g = 0; g < pixels; ++g) {
            const double from = at + static_cast<double>(g) * size / pixels;
            const double to = at + static_cast<double>(g + 1) * size / pixels;
            result[static_cast<size_t>(g)] = {static_cast<int>(std::floor(from)), static_cast<int>(std::ceil(to)), from,
                                              to};
        }
        return result;
    };
    const auto weight = [](const Cover& c, int i) {
        return std::min<double>(i + 1, c.to) - std::max<double>(i, c.from);
    };
    const std::vector<Cover> across = covers(area.x, area.w, platform::kScreenWidth);
    const std::vector<Cover> down = covers(area.y, area.h, platform::kScreenHeight);
    long wrong = 0;
    for (int gy = region.y; gy < region.y + region.h; ++gy) {
        const Cover& rows = down[static_cast<size_t>(gy)];
        for (int gx = region.x; gx < region.x + region.w; ++gx) {
            const Cover& columns = across[static_cast<size_t>(gx)];
            double sum = 0, total = 0;
            for (int y = rows.first; y < rows.end; ++y) {
                for (int x = columns.first; x < columns.end; ++x) {
                    const double w = weight(rows, y) * weight(columns, x);
                    sum += w * ink_at(x, y);
                    total += w;
                }
            }
            if ((sum >= total / 2) != page_ink(gx, gy)) ++wrong;
        }
    }
    return wrong;
}

}  // namespace renda_test
