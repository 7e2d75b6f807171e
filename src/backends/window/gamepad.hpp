// Gamepads: every pad SDL knows as a game controller, plugged in before the
// game or during it. A button plays the PC-98 key it stands for (InputMap)
// into the same keyboard as the host keys, from the same event pump.
#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <bitset>
#include <memory>
#include <string>
#include <vector>

#include "backends/window/remap.hpp"
#include "hostkeys/key_holders.hpp"
#include "machine/key_input.hpp"

namespace platform {

class Gamepads {
public:
    // Starts SDL's game controllers, once SDL itself has started (Video);
    // null, with SDL's reason in `error`, when it cannot.
    static std::unique_ptr<Gamepads> start(std::string& error);
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Takes in one of SDL's controller events: a pad plugged in is opened; a
    // button's press or release goes into `input` as its key's, through the
    // count of what holds each key (`holders`, shared with the host keys); a
    // pad pulled out lets go of the keys its buttons held. Other events are
    // left alone.
    void take(const SDL_Event& event, const InputMap& map, KeyHolders& holders, KeySink& input);
    // An event as SDL hands it over, before it is taken in at the frame of
    // its period: a pad plugged in is opened now, for SDL makes button
    // events only for an open pad, and a button pressed before that frame
    // would never come. Other events are left alone.
    void arrived(const SDL_Event& event);
    // The window lost the keyboard, whose keys were all let go: the buttons
    // held now count as up, and their releases play nothing.
    void forget_held();

private:
    struct Pad {
        SDL_GameController* controller;
        SDL_JoystickID id;
        std::bitset<SDL_CONTROLLER_BUTTON_MAX> held;
    };

    Gamepads() = default;
    Pad* find(SDL_JoystickID id);
    void plug(int device_index);
    void unplug(SDL_JoystickID id, const InputMap& map, KeyHolders& holders, KeySink& input);
    static void press(Pad& pad, SDL_GameControllerButton button, bool down, const InputMap& map, KeyHolders& holders,
                      KeySink& input);

    std::vector<Pad> pads_;
};

}  // namespace platform
