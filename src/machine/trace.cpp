#include "machine/trace.hpp"

#include <iconv.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "machine/hex.hpp"
#include "machine/run_ended.hpp"

namespace platform {

// Shift-JIS to UTF-8 for the readable copy of each text (code page 932, so
// 0x5C is a backslash and the comment stays plain ASCII where the text is).
struct Trace::Decoder {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    ~Decoder() {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
    void append(std::string& out, const char* text) {
        if (cd == reinterpret_cast<iconv_t>(-1)) return;
        const size_t start = out.size();
        char* in = const_cast<char*>(text);
        size_t in_left = std::strlen(text);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        while (in_left > 0) {
            char chunk[256];
            char* o = chunk;
            size_t o_left = sizeof chunk;
            size_t r = iconv(cd, &in, &in_left, &o, &o_left);
            out.append(chunk, static_cast<size_t>(o - chunk));
            if (r == static_cast<size_t>(-1) && errno != E2BIG) {
                out += "\xEF\xBF\xBD";  // a byte that is no character
                ++in;
                --in_left;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
        // A control byte in a text must not break the trace's lines.
        for (size_t i = start; i < out.size(); ++i) {
            if (static_cast<unsigned char>(out[i]) < 0x20 || out[i] == 0x7F) out[i] = '?';
        }
    }
};

Trace::Trace() = default;

Trace::~Trace() = default;

bool Trace::open_file(const std::string& path, std::string& error) {
    if (path == "-") {
        out_.open_stdout();
    } else if (!out_.open(path, error)) {
        return false;
    }
    on_ = true;
    decoder_ = std::make_unique<Decoder>();
    return true;
}

void Trace::open_memory() {
    on_ = true;
    decoder_ = std::make_unique<Decoder>();
}

void Trace::begin(const char* name) { buffer_ += name; }

void Trace::number(int v) {
    char digits[16] = {' '};
    const char* end = std::to_chars(digits + 1, digits + sizeof digits, v).ptr;
    buffer_.append(digits, static_cast<size_t>(end - digits));
}

void Trace::end_line() {
    buffer_ += '\n';
    if (!out_.written()) throw RunEnded{2};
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
        decoder_->append(buffer_, text);
    }
    end_line();
}

}  // namespace platform
