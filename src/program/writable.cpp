/*
 * Finds out ahead of a run whether its output paths can be used, leaving the reason in `error`
 * when not. check_writable looks at the path and then at its folder; check_appendable builds on it
 * and adds the file's own permission. HeldPipes instead opens each pipe and keeps the handle until
 * it is destroyed.
 */
#include "program/writable.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "messages/messages.hpp"
#include "os/os.hpp"

namespace platform {

bool check_writable(const std::string& path, InPlace in_place, std::string& error) {
    namespace fs = std::filesystem;
    const os::Status there = os::status_of(path);
    if (there.kind == os::Kind::folder) {
        error = std::strerror(EISDIR);
        return false;
    }
    if (there.kind != os::Kind::missing && there.kind != os::Kind::regular && in_place == InPlace::refused) {
        error = tr("it is not a regular file");
        return false;
    }
    // ENOENT only means that there is no file yet; another error means the path could not be
    // looked up.
    if (there.kind == os::Kind::missing && there.error != ENOENT) {
        error = std::strerror(there.error);
        return false;
    }
    fs::path dir_path = os::path_of(path).parent_path();
    // A bare name such as `out.txt` has no parent part, so the current folder is checked.
    const std::string dir = dir_path.empty() ? std::string(".") : os::text_of(dir_path);
    const os::Status folder = os::status_of(dir);
    if (folder.kind == os::Kind::missing) {
        error = std::strerror(folder.error);
        return false;
    }
    if (folder.kind != os::Kind::folder) {
        error = std::strerror(ENOTDIR);
        return false;
    }
    if (!os::can_create_in(dir)) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool check_appendable(const std::string& path, std::string& error) {
    if (!check_writable(path, InPlace::refused, error)) return false;
    // ENOENT passes here because check_writable has already accepted the folder for a new file.
    if (!os::can_write(path) && errno != ENOENT) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

HeldPipes::~HeldPipes() {
    for (const int handle : held_) os::let_go(handle);
}

bool HeldPipes::hold(const std::string& path, std::string& error) {
    const int fd = os::hold_pipe(path);
    if (fd < 0) {
        // ENXIO is how a non-waiting open for writing reports a pipe without a reader; the
        // system's own words for it speak of a device.
        error = errno == ENXIO ? tr("no one reads the named pipe") : std::strerror(errno);
        return false;
    }
    held_.push_back(fd);
    return true;
}

}  // namespace platform
