// A gamepad for the end-to-end tests, preloaded into the real game: SDL's
// virtual joystick, plugged in, pressed and pulled out on the commands that
// come down the pipe named by VIRTUAL_PAD_FIFO, one a line:
//
//   plug | unplug | down BUTTON | up BUTTON      (BUTTON: SDL's name, e.g. a)
//
// The game's own SDL_PollEvent carries them out, one command as each round
// of polls begins, just before SDL pumps its events (SDL pumps once a round,
// the round ending when the queue is empty): the game has taken in all that
// one command made (a pad plugged in is open) before the next is carried
// out, and a down and an up sent together are seen at two polls in turn.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "virtual_pad_desc.hpp"

namespace {

struct VirtualPad {
    int fifo = -1;
    std::string pending;  // bytes read, not yet carried out
    int device = -1;      // the virtual joystick's device index; -1 unplugged
    SDL_Joystick* joystick = nullptr;

    VirtualPad() {
        const char* path = std::getenv("VIRTUAL_PAD_FIFO");
        if (path != nullptr) fifo = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fifo < 0) std::fprintf(stderr, "virtual pad: no command pipe (VIRTUAL_PAD_FIFO)\n");
    }

    bool next_command(std::string& command) {
        char chunk[256];
        ssize_t n;
        while (fifo >= 0 && (n = read(fifo, chunk, sizeof chunk)) > 0) pending.append(chunk, static_cast<size_t>(n));
        const size_t end = pending.find('\n');
        if (end == std::string::npos) return false;
        command = pending.substr(0, end);
        pending.erase(0, end + 1);
        return true;
    }

    void plug() {
        const SDL_VirtualJoystickDesc desc = virtual_pad_desc("renda98 test pad");
        device = SDL_JoystickAttachVirtualEx(&desc);
        joystick = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
        if (joystick == nullptr) std::fprintf(stderr, "virtual pad: cannot plug in: %s\n", SDL_GetError());
    }

    void unplug() {
        if (joystick == nullptr) return;
        SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(device);
        joystick = nullptr;
        device = -1;
    }

    void carry_out(const std::string& command) {
        if (command == "plug") return plug();
        if (command == "unplug") return unplug();
        const size_t space = command.find(' ');
        const std::string verb = command.substr(0, space);
        const SDL_GameControllerButton button =
            space == std::string::npos ? SDL_CONTROLLER_BUTTON_INVALID
                                       : SDL_GameControllerGetButtonFromString(command.substr(space + 1).c_str());
        if ((verb != "down" && verb != "up") || button == SDL_CONTROLLER_BUTTON_INVALID || joystick == nullptr ||
            SDL_JoystickSetVirtualButton(joystick, button, verb == "down" ? SDL_PRESSED : SDL_RELEASED) != 0) {
            std::fprintf(stderr, "virtual pad: cannot carry out '%s'\n", command.c_str());
        }
    }
};

}  // namespace

extern "C" int SDL_PollEvent(SDL_Event* event) {
    using Poll = int (*)(SDL_Event*);
    static const auto poll = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
    static VirtualPad pad;
    static bool round_begins = true;
    std::string command;
    if (round_begins && pad.next_command(command)) pad.carry_out(command);
    const int result = poll(event);
    round_begins = result == 0;
    return result;
}
