/*
 * Decides from a snapshot of environment variables which SDL video drivers are worth trying, and
 * words the reason when no display opens. Both functions read the same DisplayEnvironment and
 * share one test for a reachable Wayland socket, so the message agrees with the choice. A variable
 * set to an empty string counts as unset throughout.
 */
#include "backends/window/display.hpp"

#include <cstdlib>

#include "messages/messages.hpp"

namespace platform {

namespace {

bool set(const char* value) { return value != nullptr && *value != '\0'; }

// Wayland's library finds its socket from WAYLAND_SOCKET, from an absolute
// WAYLAND_DISPLAY, or in XDG_RUNTIME_DIR; without any it can only complain.
bool wayland_reachable(const DisplayEnvironment& env) {
    const auto absolute = [](const char* path) { return set(path) && path[0] == '/'; };
    return set(env.wayland_socket) || absolute(env.wayland_display) || absolute(env.runtime_dir);
}

}  // namespace

DisplayEnvironment DisplayEnvironment::current() {
    // These are getenv's own pointers, not copies, so a later change to the environment can alter
    // or invalidate them.
    return {std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
            std::getenv("WAYLAND_SOCKET"), std::getenv("XDG_RUNTIME_DIR")};
}

std::string display_drivers(const DisplayEnvironment& env) {
    if (env.driver_named()) return env.video_driver;
    std::string drivers;
    if (set(env.x11_display)) drivers = "x11";
    if (wayland_reachable(env)) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

std::string no_display_reason(const DisplayEnvironment& env) {
    const std::string x11 = set(env.x11_display) ? formatted(tr("DISPLAY '%s' does not answer"), env.x11_display)
                                                 : std::string(tr("DISPLAY is not set"));
    std::string wayland;
    if (!wayland_reachable(env)) {
        // A WAYLAND_DISPLAY that is set here is a relative name such as wayland-0, which needs an
        // absolute XDG_RUNTIME_DIR to be found; an absolute one would have counted as reachable.
        wayland = set(env.wayland_display) ? tr("WAYLAND_DISPLAY is set but XDG_RUNTIME_DIR is not")
                                           : tr("WAYLAND_DISPLAY is not set");
    } else {
        wayland = set(env.wayland_display) ? formatted(tr("WAYLAND_DISPLAY '%s' does not answer"), env.wayland_display)
                                           : std::string(tr("no Wayland display in XDG_RUNTIME_DIR"));
    }
    return formatted(tr("no X11 or Wayland display found (%s, %s)"), x11.c_str(), wayland.c_str());
}

}  // namespace platform
