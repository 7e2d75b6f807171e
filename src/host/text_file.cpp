/*
 * Reads a whole named file into a string in chunks, after turning away missing paths and
 * directories, and puts the reason for a failure into error.
 */
#include "host/text_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace platform {

namespace {

constexpr size_t kMaxTextBytes = 64u << 20;

}  // namespace

bool read_text_file(const std::string& path, std::string_view what, std::string& text, std::string& error) {
    const std::string cannot = "cannot read " + std::string(what) + " '" + path + "': ";
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = cannot + "no such file";
        return false;
    }
    // On Linux fopen opens a directory for reading and only the read fails, so it is caught here.
    if (std::filesystem::is_directory(status)) {
        error = cannot + "it is a directory";
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!in) {
        error = cannot + std::strerror(errno);
        return false;
    }
    char chunk[1 << 16];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in.get())) > 0) {
        // Appends to what text already holds, and the limit counts that too.
        text.append(chunk, n);
        if (text.size() > kMaxTextBytes) {
            error = std::string(what) + " '" + path + "' is over 64 MiB";
            return false;
        }
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    if (std::ferror(in.get())) {
        error = cannot + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace platform
