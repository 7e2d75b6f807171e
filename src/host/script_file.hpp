// Reading a text the player names on the command line: a key script
// (--keys), a settings file (--config).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Reads a whole text, at most 64 MiB of it, from a file of any kind (a pipe,
// a device) or from standard input when `path` is "-"; false when `error`
// says why not, naming the text as `what` ("settings file") and its path.
bool read_text(const std::string& path, std::string_view what, std::string& text, std::string& error);

// A key script, read as read_text does.
bool read_script(const std::string& path, std::string& text, std::string& error);

}  // namespace platform
