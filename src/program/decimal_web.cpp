// The page's build has no from_chars for double, and musl's strtod carries
// a quadruple-precision arithmetic of its own into the module: the text is
// checked to be such a number here, and the browser's own reading of it
// (Number, rounded to nearest) gives its value.
#include <emscripten.h>

#include "program/decimal.hpp"

#include "machine/digits.hpp"

namespace platform {

namespace {

// clang-format off
EM_JS(double, web_number, (const char* text, int length), {
  return Number(UTF8ToString(text, length));
});
// clang-format on

// Digits with at most one point and at least one digit, then an exponent
// or none: the forms from_chars reads, of which Number reads each alike.
bool is_decimal(std::string_view text) {
    size_t i = 0;
    bool any = false, point = false;
    for (; i < text.size(); ++i) {
        if (text[i] == '.' && !point) {
            point = true;
        } else if (is_digit(text[i])) {
            any = true;
        } else {
            break;
        }
    }
    if (!any) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (i == text.size()) return false;
        while (i < text.size() && is_digit(text[i])) ++i;
    }
    return i == text.size();
}

}  // namespace

bool read_decimal(std::string_view text, double& out) {
    if (!is_decimal(text)) return false;
    out = web_number(text.data(), static_cast<int>(text.size()));
    // Beyond the largest double or below the smallest, as from_chars
    // refuses them.
    return out != 0 && out != __builtin_inf();
}

}  // namespace platform
