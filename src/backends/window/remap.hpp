// What each host key and pad button stands for: a key stands for the PC-98
// key at its place on the board (keymap) unless the player mapped it to
// another or to none; a pad button stands for the key of its default below,
// or the one the player chose. Later bindings of the same input win.
#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <array>
#include <optional>
#include <vector>

#include "hostkeys/key_binding.hpp"
#include "machine/keyboard.hpp"

namespace platform {

class InputMap {
public:
    explicit InputMap(const std::vector<KeyBinding>& bindings);

    // The key event of a host key press, auto-repeat or release: the board's
    // own (key_event) for a key left alone; for a mapped one, the same event
    // of the key it stands for, which sets that key's bit and types that
    // key's character.
    KeyEvent key_event(const SDL_KeyboardEvent& key) const;
    // The PC-98 key a pad button stands for.
    Pc98Key pad_key(SDL_GameControllerButton button) const;

private:
    std::array<std::optional<Pc98Key>, SDL_NUM_SCANCODES> keys_{};  // none: the board's own
    std::array<Pc98Key, SDL_CONTROLLER_BUTTON_MAX> pad_{};
};

}  // namespace platform
