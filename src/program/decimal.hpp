// A decimal number's text read to the nearest double, as std::from_chars
// reads it: digits with at most one point, at least one digit, then an
// exponent (e or E, a sign, digits) or none; no sign in front.
#pragma once

#include <string_view>

namespace platform {

// False when `text` is not such a number, or its value is beyond the
// largest double or below the smallest.
bool read_decimal(std::string_view text, double& out);

}  // namespace platform
