// Reading a whole text the player named: a key script, a settings file.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Reads all of `path`, at most 64 MiB of it, from a file of any kind (a
// pipe, a device). False when `error` says why not, naming the file as
// `what` ("key script") and its path.
bool read_text_file(const std::string& path, std::string_view what, std::string& text, std::string& error);

}  // namespace platform
