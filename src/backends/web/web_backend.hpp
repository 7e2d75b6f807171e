// The host of the browser page: the canvas the game's pages go to, and the
// keys of the page (keyboard and touch buttons) as PC-98 keys. The page's
// side is page.js.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "backends/web/canvas_pixels.hpp"
#include "hostkeys/key_binding.hpp"
#include "machine/key_input.hpp"
#include "machine/raster.hpp"

namespace platform {

class WebHost {
public:
    // `bindings`: the player's keys and pad buttons (map=), later ones
    // winning, as the window's --map.
    explicit WebHost(const std::vector<KeyBinding>& bindings);

    // Sets up the canvas and the page's keys; false without a canvas.
    bool open();
    // The player's keys chosen anew while the game is on: they count from
    // the next key taken in.
    void rebind(const std::vector<KeyBinding>& bindings);
    // Puts `page`, the page of page flip `flip`, on the canvas (the first
    // flip's whole, then only the rows that changed since the last shown):
    // `frame_start`, the display frame's start, and `work`, the time the
    // page's last display frame took, go to the page's figures.
    void show(const Page& page, uint64_t flip, double frame_start, double work);
    // Hands `input` the keys the page queued that came by `until` (the
    // page's clock, milliseconds), in the order they came; those after it
    // wait for a later frame. With `live` false (a key script plays) they are
    // dropped.
    void take_keys(KeySink& input, bool live, double until);

private:
    static constexpr int kBatch = 32;
    static constexpr int kPadButtons = 17;  // the standard gamepad's

    void bind(const std::vector<KeyBinding>& bindings);
    void tell_pad() const;  // each pad button's key, to the page
    void apply(KeySink& input, const int32_t* entry) const;
    void apply_host_key(KeySink& input, uint16_t usage, int action, int16_t layout_char) const;

    // The canvas's ImageData lies here: zeroed as one block, not byte by
    // byte as a vector of a megabyte is in code made for size (4 ms of the
    // page's start in Chromium).
    std::unique_ptr<uint8_t[]> pixels_ = std::make_unique<uint8_t[]>(kCanvasBytes);
    Page shown_;          // the page they show
    bool drawn_ = false;  // whether they show one yet
    std::array<int32_t, 3 * kBatch> queued_{};
    std::map<uint16_t, Pc98Key> keys_;        // the host keys mapped, by USB HID usage
    std::array<Pc98Key, kPadButtons> pad_{};  // each button's key, by its number in the standard gamepad
};

}  // namespace platform
