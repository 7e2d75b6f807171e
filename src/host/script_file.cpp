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

constexpr size_t kMaxScriptBytes = 64u << 20;

// Reads `in` to its end into `text`; false when `error` says why not.
bool read_all(std::FILE* in, const std::string& name, std::string& text, std::string& error) {
    char chunk[1 << 16];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
        text.append(chunk, n);
        if (text.size() > kMaxScriptBytes) {
            error = formatted(tr("key script %s is over 64 MiB"), name.c_str());
            return false;
        }
    }
    if (std::ferror(in)) {
        error = formatted(tr("cannot read key script %s: %s"), name.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

bool read_script(const std::string& path, std::string& text, std::string& error) {
    if (path == "-") return read_all(stdin, tr("from standard input"), text, error);
    const std::string name = "'" + path + "'";
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = formatted(tr("cannot read key script %s: no such file"), name.c_str());
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        error = formatted(tr("cannot read key script %s: it is a directory"), name.c_str());
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!in) {
        error = formatted(tr("cannot read key script %s: %s"), name.c_str(), std::strerror(errno));
        return false;
    }
    return read_all(in.get(), name, text, error);
}

}  // namespace platform
