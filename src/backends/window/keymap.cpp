#include "backends/window/keymap.hpp"

#include "hostkeys/host_keys.hpp"

namespace platform {

// SDL's scancodes are the USB HID usages the shared table is keyed by.
static_assert(SDL_SCANCODE_A == 0x04 && SDL_SCANCODE_RETURN == 0x28 && SDL_SCANCODE_SPACE == 0x2C &&
              SDL_SCANCODE_KP_1 == 0x59 && SDL_SCANCODE_INTERNATIONAL1 == 0x87 && SDL_SCANCODE_RCTRL == 0xE4);

int16_t pc98_scan(SDL_Scancode scancode) { return pc98_scan_of_usage(static_cast<uint16_t>(scancode)); }

namespace {

// What the layout types for a key: Backspace 8, Tab 9, Return 13, ESC 27,
// the printable ASCII keys and Delete 127 carry their character as their
// key code.
int16_t layout_char(SDL_Keycode keycode) {
    const bool types = keycode == SDLK_BACKSPACE || keycode == SDLK_TAB || keycode == SDLK_RETURN ||
                       keycode == SDLK_ESCAPE || (keycode >= 32 && keycode <= 127);
    return types ? static_cast<int16_t>(keycode) : kNoChar;
}

}  // namespace

int16_t key_char(SDL_Scancode scancode, SDL_Keycode keycode) {
    return console_char(static_cast<uint16_t>(scancode), layout_char(keycode));
}

KeyEvent key_event(const SDL_KeyboardEvent& key) {
    const SDL_Scancode scancode = key.keysym.scancode;
    const HostKeyAction action = key.type == SDL_KEYUP ? HostKeyAction::release
                                 : key.repeat          ? HostKeyAction::repeat
                                                       : HostKeyAction::press;
    return host_key_event(static_cast<uint16_t>(scancode), action, layout_char(key.keysym.sym));
}

}  // namespace platform
