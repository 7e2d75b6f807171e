#include "host/script_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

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
            error = "key script " + name + " is over 64 MiB";
            return false;
        }
    }
    if (std::ferror(in)) {
        error = "cannot read key script " + name + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool read_script(const std::string& path, std::string& text, std::string& error) {
    if (path == "-") return read_all(stdin, "from standard input", text, error);
    const std::string name = "'" + path + "'";
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "cannot read key script " + name + ": no such file";
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        error = "cannot read key script " + name + ": it is a directory";
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!in) {
        error = "cannot read key script " + name + ": " + std::strerror(errno);
        return false;
    }
    return read_all(in.get(), name, text, error);
}

}  // namespace platform
