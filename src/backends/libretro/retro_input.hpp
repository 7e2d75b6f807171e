// The frontend's keyboard and RetroPad as one PC-98 keyboard. A frontend
// may play one key press on both at once (RetroArch binds keyboard keys to
// the RetroPad too), so each PC-98 key counts the inputs holding it: it goes
// down, and types its character, with the first only, and up with the last.
// (The window's KeyHolders types again for every input: there two inputs
// are two presses.)
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

#include <libretro.h>
#include "hostkeys/pad_defaults.hpp"
#include "machine/keyboard.hpp"

namespace platform {

// The RetroPad's button at each place of the pad.
unsigned retropad_id(PadButton button);

class RetroInput {
public:
    RetroInput();

    // A keyboard callback: a key's press, the frontend's auto-repeat of it
    // or its release; a character without a key (RETROK_UNKNOWN) is typed.
    void key(bool down, unsigned keycode, uint32_t character);
    // The pad's buttons as polled for this frame, `held(id)` true for a
    // RetroPad button held down.
    template <class Held>
    void poll_pad(Held held) {
        for (const PadDefault& d : pad_defaults()) button(d, held(retropad_id(d.button)));
    }

    // The key events since the last clear, in the order they came.
    std::span<const KeyEvent> events() const { return events_; }
    void clear() { events_.clear(); }

private:
    void button(const PadDefault& d, bool down);
    void press(int16_t scan, int16_t code);
    void release(int16_t scan);

    std::bitset<RETROK_LAST> keys_held_;
    std::bitset<8> buttons_held_;
    std::array<uint8_t, kScanCount> holders_{};
    std::vector<KeyEvent> events_;
};

}  // namespace platform
