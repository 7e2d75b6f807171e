/*
 * Turns SDL's controller events into PC-98 key events. take() finds the pad by its instance id,
 * and press() looks up the button's key and hands it to the shared holders. Each pad's held bits
 * say which of its buttons count as down, so a repeated press or a stray release changes nothing.
 */
#include "backends/window/gamepad.hpp"

#include <SDL.h>

#include <algorithm>

namespace platform {

std::unique_ptr<Gamepads> Gamepads::start(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<Gamepads>(new Gamepads());
}

Gamepads::~Gamepads() {
    for (const Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::take(const SDL_Event& event, const InputMap& map, KeyHolders& holders, KeySink& input) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:  // also sent for the pads there at start
            // For this event `which` is a device index; for removals and buttons it is the
            // instance id that find() compares.
            plug(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED: unplug(event.cdevice.which, map, holders, input); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (Pad* pad = find(event.cbutton.which)) {
                press(*pad, static_cast<SDL_GameControllerButton>(event.cbutton.button),
                      event.type == SDL_CONTROLLERBUTTONDOWN, map, holders, input);
            }
            break;
        default: break;
    }
}

void Gamepads::arrived(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) plug(event.cdevice.which);
}

void Gamepads::forget_held() {
    for (Pad& pad : pads_) pad.held.reset();
}

Gamepads::Pad* Gamepads::find(SDL_JoystickID id) {
    const auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& pad) { return pad.id == id; });
    return it == pads_.end() ? nullptr : &*it;
}

void Gamepads::plug(int device_index) {
    // One plug-in event can come through both arrived() and take(), so a pad already open is left
    // as it is.
    if (find(SDL_JoystickGetDeviceInstanceID(device_index)) != nullptr) return;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (controller == nullptr) return;  // gone again already, or not a pad after all
    pads_.push_back({controller, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)), {}});
}

void Gamepads::unplug(SDL_JoystickID id, const InputMap& map, KeyHolders& holders, KeySink& input) {
    Pad* pad = find(id);
    if (pad == nullptr) return;
    // The held keys must be let go while the entry still exists: afterwards nothing would remember
    // them and they would stay down.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        if (pad->held[b]) press(*pad, static_cast<SDL_GameControllerButton>(b), false, map, holders, input);
    }
    SDL_GameControllerClose(pad->controller);
    pads_.erase(pads_.begin() + (pad - pads_.data()));
}

// A pad has no auto-repeat: a press types its key's character once.
void Gamepads::press(Pad& pad, SDL_GameControllerButton button, bool down, const InputMap& map, KeyHolders& holders,
                     KeySink& input) {
    // After forget_held() a button's release finds its bit already clear and ends here.
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX || pad.held[button] == down) return;
    pad.held[button] = down;
    // Looked up anew at the release, so `map` must still give the key it gave at the press.
    const Pc98Key key = map.pad_key(button);
    holders.apply(
        down ? KeyEvent{KeyEvent::Kind::down, key.scan, key.code} : KeyEvent{KeyEvent::Kind::up, key.scan, kNoChar},
        input);
}

}  // namespace platform
