/*
 * Feeds hand-built environments to display_drivers and no_display_reason and compares the text
 * that comes back, so no test depends on the variables of the process running it.
 */
#include "backends/window/display.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct DriverCase {
    const char* name;
    // Filled by position: a row writes nullptr for each variable it skips, so {nullptr, ":0"} sets
    // DISPLAY alone. An empty string stands for a variable that is set but empty.
    DisplayEnvironment env;  // SDL_VIDEODRIVER, DISPLAY, WAYLAND_DISPLAY, WAYLAND_SOCKET, XDG_RUNTIME_DIR
    // Compared as one exact string, so order counts: x11 comes before wayland. Empty means no
    // driver is expected.
    const char* drivers;
};

// A bare name such as wayland-1 counts only with an absolute runtime folder; a full socket path
// needs none.
const DriverCase kDriverCases[] = {
    {"nothing set", {}, ""},
    {"an X display", {nullptr, ":0"}, "x11"},
    {"an empty DISPLAY", {nullptr, ""}, ""},
    {"a Wayland desktop", {nullptr, nullptr, "wayland-1", nullptr, "/run/user/1000"}, "wayland"},
    {"Wayland with Xwayland", {nullptr, ":1", "wayland-1", nullptr, "/run/user/1000"}, "x11,wayland"},
    {"Wayland's default socket", {nullptr, nullptr, nullptr, nullptr, "/run/user/1000"}, "wayland"},
    {"a Wayland name without its folder", {nullptr, nullptr, "wayland-1"}, ""},
    {"a Wayland socket by its path", {nullptr, nullptr, "/tmp/wl/wayland-1"}, "wayland"},
    {"a Wayland connection handed down", {nullptr, nullptr, nullptr, "5"}, "wayland"},
    {"a relative runtime folder", {nullptr, nullptr, "wayland-1", nullptr, "run"}, ""},
    {"the player's driver", {"offscreen"}, "offscreen"},
    {"the player's driver over a display", {"dummy", ":0"}, "dummy"},
    {"an empty choice of driver", {"", ":0"}, "x11"},
};

TEST(Display, DriversComeFromTheDisplaysTheEnvironmentNames) {
    for (const DriverCase& c : kDriverCases) {
        // A mismatch doesn't stop the loop; the name tells which row failed.
        EXPECT_EQ(display_drivers(c.env), c.drivers) << c.name;
    }
}

TEST(Display, TheReasonSaysWhatWasLookedFor) {
    EXPECT_EQ(no_display_reason({}),
              "no X11 or Wayland display found (DISPLAY is not set, WAYLAND_DISPLAY is not set)");
    // With the runtime folder set, the Wayland half reports the folder, not the unset
    // WAYLAND_DISPLAY.
    EXPECT_EQ(no_display_reason({nullptr, ":999", nullptr, nullptr, "/run/user/0"}),
              "no X11 or Wayland display found (DISPLAY ':999' does not answer, no Wayland display in "
              "XDG_RUNTIME_DIR)");
    EXPECT_EQ(no_display_reason({nullptr, nullptr, "wayland-1"}),
              "no X11 or Wayland display found (DISPLAY is not set, WAYLAND_DISPLAY is set but XDG_RUNTIME_DIR "
              "is not)");
}

}  // namespace
}  // namespace platform
