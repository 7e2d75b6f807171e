/*
 * Reads a whole text as one finite double with std::from_chars, refusing a sign in front and
 * anything left over.
 */
#include "program/decimal.hpp"

#include <charconv>
#include <cmath>

namespace platform {

bool read_decimal(std::string_view text, double& out) {
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

}  // namespace platform
