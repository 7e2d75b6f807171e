/*
 * Builds each trace line in the pending buffer of out_, which buffer_ refers to, and then has
 * end_line() let the writer act on it and note a failure. Calls with numbers go through line();
 * texts have their own two methods, one taking words already prepared by TextCache. Nothing here
 * tests whether tracing is on or muted, so a caller has to ask on() first.
 */
#include "machine/trace.hpp"

#include <array>
#include <charconv>
#include <cstring>

#include "machine/hex.hpp"
#include "machine/sjis.hpp"

namespace platform {

Trace::Trace() = default;

Trace::~Trace() = default;

bool Trace::open_file(const std::string& path, std::string& error) {
    if (path == "-") {
        open_stdout();
        return true;
    }
    if (!out_.open(path, error)) return false;
    // Set only after the open succeeds, so a failed one does not turn tracing on.
    on_ = true;
    return true;
}

void Trace::open_stdout() {
    out_.open_stdout();
    on_ = true;
}

void Trace::open_memory() { on_ = true; }

namespace {

// Room for a call's name, up to four values (each a space and at most
// eleven characters) and the line's end; a longer name is appended piece by
// piece.
constexpr size_t kLongestName = 24;
constexpr size_t kLineRoom = kLongestName + 4 * 12 + 1;

// "00" to "99".
constexpr auto kPairs = [] {
    // The digits of i lie at 2 * i: 42 is found at 84.
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// A space and the number, as std::to_chars writes it; the game's
// coordinates, mostly under 1000, two digits at a time.
char* put_number(char* at, char* end, int v) {
    *at++ = ' ';
    // Negative values must leave here, before the cast to unsigned.
    if (v < 0 || v >= 10000) return std::to_chars(at, end, v).ptr;
    const auto u = static_cast<unsigned>(v);
    if (u < 10) {
        *at = static_cast<char>('0' + u);
        return at + 1;
    }
    if (u < 100) {
        std::memcpy(at, &kPairs[2 * u], 2);
        return at + 2;
    }
    if (u < 1000) {
        *at = static_cast<char>('0' + u / 100);
        std::memcpy(at + 1, &kPairs[2 * (u % 100)], 2);
        return at + 3;
    }
    // 1234 is written as pair 12, then pair 34; a pair keeps its zero, so 1205 ends in "05".
    std::memcpy(at, &kPairs[2 * (u / 100)], 2);
    std::memcpy(at + 2, &kPairs[2 * (u % 100)], 2);
    return at + 4;
}

}  // namespace

void Trace::line(std::string_view name, const int* values, int count) {
    char line[kLineRoom];
    if (name.size() > kLongestName) {
        buffer_ += name;
        for (int i = 0; i < count; ++i) {
            char digits[16];
            buffer_.append(digits, static_cast<size_t>(put_number(digits, digits + sizeof digits, values[i]) - digits));
        }
        buffer_ += '\n';
    } else {
        std::memcpy(line, name.data(), name.size());
        char* at = line + name.size();
        // The end passed leaves one byte for the newline. The array has room for four values at
        // most, which is what the call() overloads keep to.
        for (int i = 0; i < count; ++i) at = put_number(at, line + sizeof line - 1, values[i]);
        *at++ = '\n';
        buffer_.append(line, static_cast<size_t>(at - line));
    }
    end_line();
}

void Trace::end_line() {
    // Never cleared again, so one failed write marks the whole trace.
    if (!out_.written()) failed_ = true;
}

void append_text_words(std::string& out, std::string_view text) {
    if (text.empty()) {
        out += '-';
        return;
    }
    for (const char c : text) append_hex(out, static_cast<unsigned char>(c));
    out += " # ";
    // `out` may be the trace's own buffer with earlier lines in it, whose newlines the loop below
    // must not touch.
    const size_t start = out.size();
    append_as_utf8(out, text);
    // A control byte in a text must not break the trace's lines.
    for (size_t i = start; i < out.size(); ++i) {
        // The cast keeps UTF-8 bytes from 0x80 up from counting as negative where char is signed.
        if (static_cast<unsigned char>(out[i]) < 0x20 || out[i] == 0x7F) out[i] = '?';
    }
}

void Trace::text(int x, int y, const char* text) {
    char line[kLineRoom] = "outtextxy";
    // The name takes nine characters, so the numbers start at offset 9.
    char* at = put_number(line + 9, line + sizeof line, x);
    at = put_number(at, line + sizeof line, y);
    *at++ = ' ';
    buffer_.append(line, static_cast<size_t>(at - line));
    append_text_words(buffer_, text);
    buffer_ += '\n';
    end_line();
}

void Trace::text_words(int x, int y, std::string_view words_and_end) {
    char line[kLineRoom] = "outtextxy";
    char* at = put_number(line + 9, line + sizeof line, x);
    at = put_number(at, line + sizeof line, y);
    *at++ = ' ';
    buffer_.append(line, static_cast<size_t>(at - line));
    // The words bring their own newline; adding one here would leave an empty line.
    buffer_ += words_and_end;
    end_line();
}

}  // namespace platform
