// A PC keyboard as a PC-98 keyboard: each physical key (SDL scancode) stands
// for the PC-98 key at the same place, as PC-98 emulators map them, and types
// the character the host's layout gives it.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>

namespace platform {

// The PC-98 scan code of a physical key; kNoScan for a key the PC-98 lacks.
int16_t pc98_scan(SDL_Scancode scancode);

// The character a key types, as the PC-98 console delivers it: the layout's
// key code for printable keys, the keypad's own symbols and digits, and the
// console's codes for Return, ESC and the cursor keys; kNoChar for a key
// that types nothing.
int16_t key_char(SDL_Scancode scancode, SDL_Keycode keycode);

}  // namespace platform
