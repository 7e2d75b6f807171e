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

}  // namespace platform
