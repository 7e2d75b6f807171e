/*
 * Table lookups turn each byte, or lead byte and its follower, into a 16-bit code point, which is
 * then appended as one to three UTF-8 bytes.
 */
#include "machine/sjis.hpp"

#include <cstdint>

#include "machine/sjis_table.hpp"

namespace platform {

namespace {

constexpr uint16_t kReplacement = 0xFFFD;

void append_code_point(std::string& out, uint16_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // For example, 0x3042 becomes E3 81 82.
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

void append_as_utf8(std::string& out, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        uint16_t c = sjis::kSingleByte[byte];
        const uint8_t row = sjis::kLeadRow[byte];
        // A lead byte that ends the text has no follower, so its single-byte entry stands.
        if (row != sjis::kNotLead && i + 1 < text.size()) {
            c = sjis::kDoubleByte[row][static_cast<unsigned char>(text[i + 1])];
            // Skipped only on a match, so a failed pair does not swallow its second byte.
            if (c != sjis::kNoCharacter) ++i;
        }
        append_code_point(out, c == sjis::kNoCharacter ? kReplacement : c);
    }
}

}  // namespace platform
