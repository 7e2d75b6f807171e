#include "host/writable.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "messages/messages.hpp"

namespace platform {

bool check_writable(const std::string& path, InPlace in_place, std::string& error) {
    namespace fs = std::filesystem;
    struct stat there {};
    if (::stat(path.c_str(), &there) == 0) {
        if (S_ISDIR(there.st_mode)) {
            error = std::strerror(EISDIR);
            return false;
        }
        if (!S_ISREG(there.st_mode) && in_place == InPlace::refused) {
            error = tr("it is not a regular file");
            return false;
        }
    } else if (errno != ENOENT) {
        error = std::strerror(errno);
        return false;
    }
    fs::path dir = fs::path(path).parent_path();
    if (dir.empty()) dir = ".";
    struct stat folder {};
    if (::stat(dir.c_str(), &folder) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(folder.st_mode)) {
        error = std::strerror(ENOTDIR);
        return false;
    }
    if (::access(dir.c_str(), W_OK) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool check_appendable(const std::string& path, std::string& error) {
    if (!check_writable(path, InPlace::refused, error)) return false;
    if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

HeldPipes::~HeldPipes() {
    for (const int fd : held_) ::close(fd);
}

bool HeldPipes::hold(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENXIO ? tr("no one reads the named pipe") : std::strerror(errno);
        return false;
    }
    held_.push_back(fd);
    return true;
}

}  // namespace platform
