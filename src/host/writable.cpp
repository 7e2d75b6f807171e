#include "host/writable.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "messages/messages.hpp"

namespace platform {

bool check_writable(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status)) {
        error = tr("it is a directory");
        return false;
    }
    // Renaming over a device, a pipe or a socket would replace it.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = tr("it is not a regular file");
        return false;
    }
    fs::path dir = fs::path(path).parent_path();
    if (dir.empty()) dir = ".";
    if (!fs::is_directory(dir, ec)) {
        error = formatted(tr("no such directory '%s'"), dir.c_str());
        return false;
    }
    if (access(dir.c_str(), W_OK) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace platform
