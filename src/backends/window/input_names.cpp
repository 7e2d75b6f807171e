// The window's names of host keys and pad buttons: SDL's.
#include "hostkeys/input_names.hpp"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>

#include "messages/messages.hpp"
#include "messages/printable.hpp"

namespace platform {

std::string find_host_input(std::string_view name, HostInput& input) {
    // The prefix is matched in lower case only; "PAD:a" goes on to be looked up as a key name.
    if (name.starts_with(kPadPrefix)) {
        // SDL wants a null-terminated string, which a view into a longer text does not promise,
        // hence the copy.
        const std::string button(name.substr(kPadPrefix.size()));
        const SDL_GameControllerButton found = SDL_GameControllerGetButtonFromString(button.c_str());
        if (found == SDL_CONTROLLER_BUTTON_INVALID) {
            return formatted(tr("unknown pad button '%s' (SDL's names: a b x y back start leftshoulder rightshoulder "
                                "dpup dpdown dpleft dpright ...)"),
                             shown_value(button).c_str());
        }
        // `input` is written only once the name is known, so a caller keeps its old value when a
        // message comes back.
        input = {HostInput::Kind::pad_button, found};
        return {};
    }
    const std::string key(name);
    const SDL_Scancode found = SDL_GetScancodeFromName(key.c_str());
    if (found == SDL_SCANCODE_UNKNOWN) {
        return formatted(tr("unknown host key '%s' (SDL's names: Z, 1, Space, Left Shift, Right Alt, Keypad 1 ...)"),
                         shown_value(key).c_str());
    }
    input = {HostInput::Kind::key, found};
    return {};
}

}  // namespace platform
