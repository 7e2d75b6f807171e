#include "messages/printable.hpp"

#include <cstdint>

#include "machine/hex.hpp"

namespace platform {

namespace {

// The length of the well-formed UTF-8 character `text` begins with (2 to 4
// bytes, no overlong form, no surrogate, at most U+10FFFF) and its code
// point; 0 when it begins with none.
size_t utf8_character(std::string_view text, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t length = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) return 0;
        code = code << 6 | (b & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Characters that take no room on the screen: the C1 controls, the soft
// hyphen, zero-width spaces and joiners, direction marks and embeddings,
// word joiners and invisible operators, and the byte-order mark.
bool invisible(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

void append_escaped(std::string& out, std::string_view bytes) {
    for (char b : bytes) {
        out += "\\x";
        append_hex(out, static_cast<unsigned char>(b));
    }
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7F) {
            out += text[i++];
            continue;
        }
        char32_t code = 0;
        const size_t length = b < 0x80 ? 0 : utf8_character(text.substr(i), code);
        if (length == 0) {
            append_escaped(out, text.substr(i, 1));
            ++i;
        } else if (invisible(code)) {
            append_escaped(out, text.substr(i, length));
            i += length;
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    return out;
}

std::string shown_value(std::string_view value) {
    size_t end = 0;
    for (size_t characters = 0; end < value.size() && characters < kShownCharacters; ++characters) {
        char32_t code = 0;
        const size_t length =
            static_cast<unsigned char>(value[end]) < 0x80 ? 0 : utf8_character(value.substr(end), code);
        end += length == 0 ? 1 : length;
    }
    std::string shown = printable(value.substr(0, end));
    if (end < value.size()) shown += "\u2026";
    return shown;
}

}  // namespace platform
