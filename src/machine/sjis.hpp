// Shift-JIS texts (code page 932) read as Unicode, for the readable copy of
// each text in the trace.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Appends `text` to `out` in UTF-8. A byte that starts no character, or a
// lead byte whose second byte does not complete one, becomes U+FFFD and the
// reading goes on at the next byte.
void append_as_utf8(std::string& out, std::string_view text);

}  // namespace platform
