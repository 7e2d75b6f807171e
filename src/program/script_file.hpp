// Reading a text the player names on the command line: a key script
// (--keys), a settings file (--config).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Reads a whole text, at most 64 MiB of it, from a regular file, from a pipe
// the shell has opened for the program (`--keys <(...)`), or from standard
// input when `path` is "-"; false when `error` says why not, naming the text
// as `what` ("settings file") and its path. Nothing else is read: a named
// pipe that nothing may ever write to, a device, a socket would keep the game
// from starting, so they are refused at once.
bool read_text(const std::string& path, std::string_view what, std::string& text, std::string& error);

// A key script, read as read_text does.
bool read_script(const std::string& path, std::string& text, std::string& error);

}  // namespace platform
