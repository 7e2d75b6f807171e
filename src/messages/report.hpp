// The one place the program speaks on stderr: every warning, refusal and
// figure it has for the player, one line each, under the program's name.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes `renda98: MESSAGE` and a line feed on stderr, with whatever a
// terminal would not show in `message` written as \xNN (see printable).
// `message` is already in the player's language (tr, formatted).
void report(std::string_view message);

}  // namespace platform
