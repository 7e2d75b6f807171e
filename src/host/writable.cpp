/*
 * Judges whether a file could be written at a path, first by what is there now and then by its
 * folder, and gives the reason in `error` when it could not.
 */
#include "host/writable.hpp"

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
    // A device or a pipe gets through only if the caller allows writing in place.
    if (there.kind != os::Kind::missing && there.kind != os::Kind::regular && in_place == InPlace::refused) {
        error = tr("it is not a regular file");
        return false;
    }
    // ENOENT just means a new file; another error, such as EACCES, means the path could not be
    // looked up.
    if (there.kind == os::Kind::missing && there.error != ENOENT) {
        error = std::strerror(there.error);
        return false;
    }
    // A bare file name has no parent path, so the current folder is tested.
    fs::path dir_path = os::path_of(path).parent_path();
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

}  // namespace platform
