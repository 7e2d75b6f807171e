// SDL's virtual joystick as the tests plug it in: a game controller with
// every button, each at its own index.
#pragma once

#include <SDL.h>

inline SDL_VirtualJoystickDesc virtual_pad_desc(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = name;
    return desc;
}
