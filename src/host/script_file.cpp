#include "host/script_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "messages/messages.hpp"

namespace platform {

namespace {

constexpr size_t kMaxTextBytes = 64u << 20;

// Reads `in` to its end into `text`; false when `error` says why not.
// `subject` names what is read in the messages: "key script 'play.keys'".
bool read_all(std::FILE* in, const std::string& subject, std::string& text, std::string& error) {
    char chunk[1 << 16];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
        text.append(chunk, n);
        if (text.size() > kMaxTextBytes) {
            error = formatted(tr("%s is over 64 MiB"), subject.c_str());
            return false;
        }
    }
    if (std::ferror(in)) {
        error = formatted(tr("cannot read %s: %s"), subject.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

bool read_text(const std::string& path, std::string_view what_text, std::string& text, std::string& error) {
    const std::string what(what_text);
    if (path == "-") return read_all(stdin, what + " " + tr("from standard input"), text, error);
    const std::string subject = what + " '" + path + "'";
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = formatted(tr("cannot read %s: no such file"), subject.c_str());
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        error = formatted(tr("cannot read %s: it is a directory"), subject.c_str());
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!in) {
        error = formatted(tr("cannot read %s: %s"), subject.c_str(), std::strerror(errno));
        return false;
    }
    return read_all(in.get(), subject, text, error);
}

bool read_script(const std::string& path, std::string& text, std::string& error) {
    return read_text(path, tr("key script"), text, error);
}

}  // namespace platform
