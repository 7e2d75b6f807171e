#include "backends/window/remap.hpp"

#include "backends/window/keymap.hpp"

namespace platform {

namespace {

struct PadDefault {
    SDL_GameControllerButton button;
    Pc98Key key;
};

// The game on a pad: the face buttons for the keys of the menus and the
// launch, the shoulders for the alternating mode's keypad 1 and 2.
constexpr PadDefault kPadDefaults[] = {
    {SDL_CONTROLLER_BUTTON_A, {0x34, 32}},               // south: Space
    {SDL_CONTROLLER_BUTTON_B, {0x1C, 13}},               // east: Return
    {SDL_CONTROLLER_BUTTON_START, {0x1C, 13}},           // Return
    {SDL_CONTROLLER_BUTTON_BACK, {0x00, 27}},            // ESC
    {SDL_CONTROLLER_BUTTON_DPAD_UP, {0x3A, 11}},         // cursor up
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {0x3D, 10}},       // cursor down
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {0x4A, '1'}},   // keypad 1
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {0x4B, '2'}},  // keypad 2
};

}  // namespace

InputMap::InputMap(const std::vector<KeyBinding>& bindings) {
    for (const PadDefault& d : kPadDefaults) pad_[d.button] = d.key;
    for (const KeyBinding& b : bindings) {
        const bool key = b.from.kind == HostInput::Kind::key;
        const auto size = key ? keys_.size() : pad_.size();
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
    switch (event.kind) {
        case KeyEvent::Kind::down: return {KeyEvent::Kind::down, to.scan, to.code};
        case KeyEvent::Kind::up: return {KeyEvent::Kind::up, to.scan, kNoChar};
        case KeyEvent::Kind::chr: return {KeyEvent::Kind::chr, kNoScan, to.code};
    }
    return event;
}

Pc98Key InputMap::pad_key(SDL_GameControllerButton button) const {
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return {};
    return pad_[button];
}

}  // namespace platform
