// Text as a message shows it on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// `text` with every byte a reader could not see written as \xNN: control
// bytes, DEL, bytes that are no part of a UTF-8 character, and the
// characters that print as nothing (the byte-order mark, zero-width spaces
// and joiners, direction marks). Other UTF-8 text stays as it is.
std::string printable(std::string_view text);

// A value the player gave, as a message quotes it: printable, NUL bytes and
// all, and cut after its first kShownCharacters characters (UTF-8
// characters, or single bytes that are none) with an ellipsis.
inline constexpr size_t kShownCharacters = 80;
std::string shown_value(std::string_view value);

}  // namespace platform
