// A decimal number's text read to the nearest double, ties to even, as
// std::from_chars reads it: digits with at most one point, at least one
// digit, then an exponent (e or E, a sign, digits) or none; no sign in front.
// The page's build has no from_chars for double, and musl's strtod carries a
// quadruple-precision arithmetic of its own into the module: this is the
// same reading in a few integers.
#pragma once

#include <string_view>

namespace platform {

// False when `text` is not such a number, or its value is beyond the
// largest double; a value below the smallest reads as 0.
bool read_decimal(std::string_view text, double& out);

}  // namespace platform
