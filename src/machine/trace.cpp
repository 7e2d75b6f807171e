#include "machine/trace.hpp"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "machine/sjis.hpp"

namespace platform {

Trace::Trace() = default;

Trace::~Trace() {
    flush();
    if (owns_file_) std::fclose(file_);
}

bool Trace::open_file(const std::string& path, std::string& error) {
    if (path == "-") {
        file_ = stdout;
    } else {
        file_ = std::fopen(path.c_str(), "w");
        if (file_ == nullptr) {
            error = std::strerror(errno);
            return false;
        }
        owns_file_ = true;
    }
    on_ = true;
    buffer_.reserve(flush_at_ + 512);
    return true;
}

void Trace::open_memory() {
    on_ = true;
}

void Trace::begin(const char* name) { buffer_ += name; }

void Trace::number(int v) {
    char digits[16] = {' '};
    const char* end = std::to_chars(digits + 1, digits + sizeof digits, v).ptr;
    buffer_.append(digits, static_cast<size_t>(end - digits));
}

void Trace::end_line() {
    buffer_ += '\n';
    if (file_ != nullptr && buffer_.size() >= flush_at_) flush();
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
    static constexpr char kHex[] = "0123456789abcdef";
    begin("outtextxy");
    number(x);
    number(y);
    buffer_ += ' ';
    if (*text == '\0') {
        buffer_ += '-';
    } else {
        for (const char* p = text; *p != '\0'; ++p) {
            auto byte = static_cast<unsigned char>(*p);
            buffer_ += kHex[byte >> 4];
            buffer_ += kHex[byte & 15];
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

bool Trace::flush() {
    if (file_ == nullptr) return !write_failed_;
    if (!buffer_.empty()) {
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) write_failed_ = true;
        buffer_.clear();
    }
    if (std::fflush(file_) != 0) write_failed_ = true;
    return !write_failed_;
}

}  // namespace platform
