// The comment lines a recording begins with, whichever program writes it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// `text` as a key script's comment line (no newline): a key script takes no
// control bytes and no line over 1024 bytes, even in a comment, so the
// header cannot spoil the recording.
std::string script_comment(std::string_view text);

// "recorded" and the local time, as a recording's second line says it.
std::string recorded_now();

}  // namespace platform
