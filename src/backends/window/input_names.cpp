#include "backends/window/input_names.hpp"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>

namespace platform {

std::string find_host_input(std::string_view name, HostInput& input) {
    if (name.starts_with(kPadPrefix)) {
        const std::string button(name.substr(kPadPrefix.size()));
        const SDL_GameControllerButton found = SDL_GameControllerGetButtonFromString(button.c_str());
        if (found == SDL_CONTROLLER_BUTTON_INVALID) {
            return "unknown pad button '" + button +
                   "' (SDL's names: a b x y back start leftshoulder rightshoulder dpup dpdown dpleft dpright ...)";
        }
        input = {HostInput::Kind::pad_button, found};
        return {};
    }
    const std::string key(name);
    const SDL_Scancode found = SDL_GetScancodeFromName(key.c_str());
    if (found == SDL_SCANCODE_UNKNOWN) {
        return "unknown host key '" + key + "' (SDL's names: Z, 1, Space, Left Shift, Right Alt, Keypad 1 ...)";
    }
    input = {HostInput::Kind::key, found};
    return {};
}

}  // namespace platform
