// find_host_input of a build without the window (the ARM64 one): there is no
// SDL to name the player's keys by and no window to press them in, so every
// --map and every key line of a settings file is refused.
#include <string>

#include "backends/window/key_binding.hpp"

namespace platform {

std::string find_host_input(std::string_view name, HostInput&) {
    std::string message = "'";
    message.append(name).append("': this build has no window, so no keys to map");
    return message;
}

}  // namespace platform
