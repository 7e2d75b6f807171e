// The host of the browser page: the canvas the game's pages go to, and the
// keys of the page (keyboard and touch buttons) as PC-98 keys. The page's
// side is page.js.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/key_input.hpp"
#include "machine/raster.hpp"

namespace platform {

class WebHost {
public:
    WebHost();

    // Sets up the canvas and the page's keys; false without a canvas.
    bool open();
    // Puts `page`, the page of page flip `flip`, on the canvas:
    // `frame_start`, the display frame's start, and `work`, the time the
    // page's last display frame took, go to the page's figures.
    void show(const Page& page, uint64_t flip, double frame_start, double work);
    // Hands the keys the page queued since the last call to `input`; with
    // `live` false (a key script plays) they are dropped.
    void take_keys(KeySink& input, bool live);

private:
    static constexpr int kBatch = 32;

    std::vector<uint8_t> pixels_;  // the canvas's ImageData lies here
    std::array<int32_t, 3 * kBatch> queued_{};
};

}  // namespace platform
