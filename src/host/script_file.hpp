// Reading a key script's text from where --keys names it.
#pragma once

#include <string>

namespace platform {

// Reads a whole key script, at most 64 MiB of it, from a file of any kind (a
// pipe, a device) or from standard input when `path` is "-"; false when
// `error` says why not.
bool read_script(const std::string& path, std::string& text, std::string& error);

}  // namespace platform
