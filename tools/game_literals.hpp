// What the build-time generators read of the game's sources: the bytes its
// string literals spell, so the browser build carries the glyphs and the
// Shift-JIS readings of its own texts only.
#pragma once

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

// The bytes of every string literal in C++ source `text`, escapes decoded,
// comments and character literals skipped.
inline std::string literal_bytes(const std::string& text) {
    std::string bytes;
    size_t i = 0;
    const auto hex_digit = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    const auto hex_value = [](char c) {
        return static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10);
    };
    while (i < text.size()) {
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (text[i] == '\'' || text[i] == '"') {
            const char quote = text[i++];
            while (i < text.size() && text[i] != quote) {
                char c = text[i++];
                if (c == '\\' && i < text.size()) {
                    c = text[i++];
                    if (c == 'x') {
                        unsigned value = 0;
                        while (i < text.size() && hex_digit(text[i])) {
                            value = value * 16 + hex_value(text[i++]);
                        }
                        c = static_cast<char>(value);
                    } else if (c >= '0' && c <= '7') {
                        unsigned value = static_cast<unsigned>(c - '0');
                        for (int n = 0; n < 2 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++n) {
                            value = value * 8 + static_cast<unsigned>(text[i++] - '0');
                        }
                        c = static_cast<char>(value);
                    } else if (c == 'n') {
                        c = '\n';
                    }
                }
                if (quote == '"') bytes += c;
            }
            ++i;
            bytes += '\0';  // a literal's end ends any character in it
        } else {
            ++i;
        }
    }
    return bytes;
}

// The literal bytes of every source in `sources`, one after another.
inline std::string game_literal_bytes(char** sources, int count) {
    std::string bytes;
    for (int s = 0; s < count; ++s) {
        std::ifstream in(sources[s], std::ios::binary);
        if (!in) throw std::runtime_error(std::string("cannot read ") + sources[s]);
        std::ostringstream text;
        text << in.rdbuf();
        bytes += literal_bytes(text.str());
    }
    return bytes;
}
