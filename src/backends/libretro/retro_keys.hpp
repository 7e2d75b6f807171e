// The frontend's keyboard as the PC-98's, through the table every PC
// keyboard backend shares (backends/hostkeys): a libretro key code names a
// key as a US board has it, which stands for the physical key there, and
// that key for the PC-98 key at its place.
#pragma once

#include <cstdint>

#include "machine/keyboard.hpp"

namespace platform {

// The USB HID usage of a libretro key code; 0 for a key the table lacks.
uint16_t usage_of_retro_key(unsigned keycode);

// What a key types on the layout, as the window takes it from SDL's key
// code: Backspace, Tab, Return, ESC, the printable ASCII keys and Delete
// carry their character as their code; kNoChar for any other.
int16_t layout_char_of_retro_key(unsigned keycode);

}  // namespace platform
