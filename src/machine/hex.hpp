// Bytes as two lowercase hex digits, the way the trace and the program's
// messages write them.
#pragma once

#include <string>

namespace platform {

inline void append_hex(std::string& out, unsigned char byte) {
    constexpr char kDigits[] = "0123456789abcdef";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
}

}  // namespace platform
