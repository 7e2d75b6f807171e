#include "backends/window/keymap.hpp"

#include "backends/hostkeys/host_keys.hpp"

namespace platform {

// SDL's scancodes are the USB HID usages the shared table is keyed by.
static_assert(SDL_SCANCODE_A == 0x04 && SDL_SCANCODE_RETURN == 0x28 && SDL_SCANCODE_SPACE == 0x2C &&
              SDL_SCANCODE_KP_1 == 0x59 && SDL_SCANCODE_INTERNATIONAL1 == 0x87 && SDL_SCANCODE_RCTRL == 0xE4);

int16_t pc98_scan(SDL_Scancode scancode) { return pc98_scan_of_usage(static_cast<uint16_t>(scancode)); }

int16_t key_char(SDL_Scancode scancode, SDL_Keycode keycode) {
    // Backspace 8, Tab 9, Return 13, ESC 27, the printable ASCII keys and
    // Delete 127 carry their character as their key code.
    const bool types = keycode == SDLK_BACKSPACE || keycode == SDLK_TAB || keycode == SDLK_RETURN ||
                       keycode == SDLK_ESCAPE || (keycode >= 32 && keycode <= 127);
    return console_char(static_cast<uint16_t>(scancode), types ? static_cast<int16_t>(keycode) : kNoChar);
}

KeyEvent key_event(const SDL_KeyboardEvent& key) {
    const SDL_Scancode scancode = key.keysym.scancode;
    if (key.type == SDL_KEYUP) return {KeyEvent::Kind::up, pc98_scan(scancode), kNoChar};
    const int16_t code = key_char(scancode, key.keysym.sym);
    if (key.repeat) return {KeyEvent::Kind::chr, kNoScan, code};
    return {KeyEvent::Kind::down, pc98_scan(scancode), code};
}

}  // namespace platform
