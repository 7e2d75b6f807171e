#include "machine/staged_file.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "os/os.hpp"

namespace platform {

namespace {

// Creates a new file beside `path`, PATH.PID-N.part, with the mode fopen
// would give it (0666 less the umask); its name goes in `part`. Null, with
// errno, when none can be made.
std::FILE* create_part(const std::string& path, std::string& part) {
    constexpr int kTries = 100;
    for (int n = 0; n < kTries; ++n) {
        part = path + "." + std::to_string(os::process_id()) + "-" + std::to_string(n) + ".part";
        std::FILE* file = os::create_new(part);
        if (file != nullptr || errno != EEXIST) return file;
    }
    return nullptr;
}

}  // namespace

bool follow_links(const std::string& path, std::string& target, std::string& error) {
    namespace fs = std::filesystem;
    // As many links as the system itself follows in one path.
    constexpr int kMostLinks = 40;
    fs::path at = os::path_of(path);
    for (int links = 0; links <= kMostLinks; ++links) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) {
            target = os::text_of(at);
            return true;
        }
        const fs::path to = fs::read_symlink(at, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    error = std::strerror(ELOOP);
    return false;
}

StagedFile::~StagedFile() { discard(); }

bool StagedFile::open(const std::string& named, Growing growing, std::string& error) {
    discard();
    std::string path;
    if (!follow_links(named, path, error)) return false;
    path_ = path;
    const os::Status there = os::status_of(path);
    const bool exists = there.kind != os::Kind::missing;
    if (exists && there.kind != os::Kind::regular) {
        file_ = os::open_file(path, "w");
        if (file_ == nullptr) error = std::strerror(errno);
        return file_ != nullptr;
    }
    if (!exists && growing == Growing::in_place) {
        // Created new: a file that turned up meanwhile is not replaced.
        file_ = os::open_file(path, "wx");
        if (file_ == nullptr) error = std::strerror(errno);
        created_ = file_ != nullptr;
        return file_ != nullptr;
    }
    file_ = create_part(path, part_);
    if (file_ == nullptr) {
        error = std::strerror(errno);
        part_.clear();
        return false;
    }
    // The file that takes the place of one keeps its mode.
    if (exists && !os::keep_mode(file_, there.mode)) {
        error = std::strerror(errno);
        std::fclose(file_);
        file_ = nullptr;
        os::remove(part_);
        part_.clear();
        return false;
    }
    return true;
}

bool StagedFile::commit(std::string& error) {
    if (file_ == nullptr) return true;
    bool ok = part_.empty() ? std::fflush(file_) == 0 : os::sync(file_);
    int failure = ok ? 0 : errno;
    if (std::fclose(file_) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    file_ = nullptr;
    if (ok && !part_.empty() && !os::replace(part_, path_)) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        error = std::strerror(failure);
        discard();
        return false;
    }
    part_.clear();
    created_ = false;
    return true;
}

void StagedFile::discard() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    if (!part_.empty()) os::remove(part_);
    if (created_) os::remove(path_);
    part_.clear();
    created_ = false;
}

}  // namespace platform
