#include "machine/trace.hpp"

#include <charconv>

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
    on_ = true;
    return true;
}

void Trace::open_stdout() {
    out_.open_stdout();
    on_ = true;
}

void Trace::open_memory() { on_ = true; }

void Trace::begin(const char* name) { buffer_ += name; }

void Trace::number(int v) {
    char digits[16] = {' '};
    const char* end = std::to_chars(digits + 1, digits + sizeof digits, v).ptr;
    buffer_.append(digits, static_cast<size_t>(end - digits));
}

void Trace::end_line() {
    buffer_ += '\n';
    if (!out_.written()) failed_ = true;
}

void Trace::call(const char* name) {
    begin(name);
    end_line();
}

void Trace::call(const char* name, int a) {
    begin(name);
    number(a);
    end_line();
}

void Trace::call(const char* name, int a, int b) {
    begin(name);
    number(a);
    number(b);
    end_line();
}

void Trace::call(const char* name, int a, int b, int c) {
    begin(name);
    number(a);
    number(b);
    number(c);
    end_line();
}

void Trace::call(const char* name, int a, int b, int c, int d) {
    begin(name);
    number(a);
    number(b);
    number(c);
    number(d);
    end_line();
}

void Trace::text(int x, int y, const char* text) {
    begin("outtextxy");
    number(x);
    number(y);
    buffer_ += ' ';
    if (*text == '\0') {
        buffer_ += '-';
    } else {
        for (const char* p = text; *p != '\0'; ++p) {
            append_hex(buffer_, static_cast<unsigned char>(*p));
        }
        buffer_ += " # ";
        const size_t start = buffer_.size();
        append_as_utf8(buffer_, text);
        // A control byte in a text must not break the trace's lines.
        for (size_t i = start; i < buffer_.size(); ++i) {
            if (static_cast<unsigned char>(buffer_[i]) < 0x20 || buffer_[i] == 0x7F) buffer_[i] = '?';
        }
    }
    end_line();
}

}  // namespace platform
