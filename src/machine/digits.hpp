// A decimal digit of ASCII text, as key scripts and the program's numbers
// are written: not the locale's idea of one (std::isdigit).
#pragma once

namespace platform {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace platform
