// One PC-98 key may be held by several inputs at once: the keyboard's Space
// and a pad's south button, or two host keys mapped to the same key. The key
// goes down with the first of them and up only when the last lets go.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "machine/key_input.hpp"
#include "machine/keyboard.hpp"

namespace platform {

class KeyHolders {
public:
    // One input's press, auto-repeat or release of a key, into `input`: a
    // press always goes in (it sets the key's bit and types its character,
    // however many inputs hold the key already), a release only from the
    // last input that held the key. A release of a key no input holds goes
    // in as it is.
    void apply(const KeyEvent& event, KeySink& input);
    // Every input let go (the window lost the keyboard): each key held goes up.
    void release_all(KeySink& input);

private:
    std::array<uint8_t, kScanCount> holders_{};
};

}  // namespace platform
