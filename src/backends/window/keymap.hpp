// SDL's keys as PC-98 keys, through the table every PC-keyboard backend
// shares (hostkeys): each physical key (SDL scancode) stands for the
// PC-98 key at the same place and types the character the host's layout
// gives it.
#pragma once

#include <SDL_events.h>
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>

#include "machine/keyboard.hpp"

namespace platform {

// The PC-98 scan code of a physical key; kNoScan for a key the PC-98 lacks.
int16_t pc98_scan(SDL_Scancode scancode);

// The character a key types, as the PC-98 console delivers it: the layout's
// key code for printable keys, the keypad's own symbols and digits, and the
// console's codes for Return, ESC and the cursor keys; kNoChar for a key
// that types nothing.
int16_t key_char(SDL_Scancode scancode, SDL_Keycode keycode);

// The key event of a host key press or release (SDL_KEYDOWN or SDL_KEYUP).
// A press sets the key's bit and types its character; the host's auto-repeat
// types the character again and leaves the key map alone, so a held key is
// one press for as long as it is held.
KeyEvent key_event(const SDL_KeyboardEvent& key);

}  // namespace platform
