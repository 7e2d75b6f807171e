/*
 * Translates host keyboard and pad input into PC-98 keys by table lookup. The constructor fills
 * both tables, pad defaults first and then the player's bindings over them; the lookups afterwards
 * only read. An empty key slot falls back to the keymap's translation, while a pad lookup has no
 * such fallback.
 */
#include "backends/window/remap.hpp"

#include "backends/window/keymap.hpp"
#include "hostkeys/pad_defaults.hpp"

namespace platform {

namespace {

// SDL's button at each place of the pad.
SDL_GameControllerButton sdl_button(PadButton button) {
    switch (button) {
        case PadButton::south: return SDL_CONTROLLER_BUTTON_A;
        case PadButton::east: return SDL_CONTROLLER_BUTTON_B;
        case PadButton::start: return SDL_CONTROLLER_BUTTON_START;
        case PadButton::back: return SDL_CONTROLLER_BUTTON_BACK;
        case PadButton::dpad_up: return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case PadButton::dpad_down: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        case PadButton::left_shoulder: return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
        case PadButton::right_shoulder: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
}

}  // namespace

InputMap::InputMap(const std::vector<KeyBinding>& bindings) {
    for (const PadDefault& d : pad_defaults()) pad_[sdl_button(d.button)] = d.key;
    for (const KeyBinding& b : bindings) {
        const bool key = b.from.kind == HostInput::Kind::key;
        const auto size = key ? keys_.size() : pad_.size();
        // The id indexes the table directly, so a binding outside its own table's range is dropped
        // before it can write past the end.
        if (b.from.id < 0 || static_cast<size_t>(b.from.id) >= size) continue;
        if (key) {
            keys_[b.from.id] = b.to;
        } else {
            pad_[b.from.id] = b.to;
        }
    }
}

KeyEvent InputMap::key_event(const SDL_KeyboardEvent& key) const {
    KeyEvent event = platform::key_event(key);
    const SDL_Scancode scancode = key.keysym.scancode;
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES || !keys_[scancode]) return event;
    const Pc98Key& to = *keys_[scancode];
    // The board's own event decides the kind, and the mapped key supplies the rest: a release
    // carries no character, a chr event no scan code.
    switch (event.kind) {
        case KeyEvent::Kind::down: return {KeyEvent::Kind::down, to.scan, to.code};
        case KeyEvent::Kind::up: return {KeyEvent::Kind::up, to.scan, kNoChar};
        case KeyEvent::Kind::chr: return {KeyEvent::Kind::chr, kNoScan, to.code};
    }
    return event;
}

Pc98Key InputMap::pad_key(SDL_GameControllerButton button) const {
    // SDL's invalid button is -1, so both ends are checked; such a button gives a default Pc98Key.
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return {};
    return pad_[button];
}

}  // namespace platform
