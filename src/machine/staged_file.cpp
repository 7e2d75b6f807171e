#include "machine/staged_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

namespace {

// Creates a new file beside `path`, PATH.PID-N.part, with the mode fopen
// would give it (0666 less the umask); its name goes in `part`. -1, with
// errno, when none can be made.
int create_part(const std::string& path, std::string& part) {
    constexpr int kTries = 100;
    for (int n = 0; n < kTries; ++n) {
        part = path + "." + std::to_string(::getpid()) + "-" + std::to_string(n) + ".part";
        const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Takes away the part files of `path` left by games killed while they wrote
// it: PATH.PID-N.part of a process that is no more. A game that writes the
// name now keeps its own.
void remove_left_parts(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path whole(path);
    const fs::path dir = whole.has_parent_path() ? whole.parent_path() : fs::path(".");
    const std::string prefix = whole.filename().string() + ".";
    constexpr std::string_view kSuffix = ".part";
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() + kSuffix.size() || !name.starts_with(prefix) || !name.ends_with(kSuffix)) {
            continue;
        }
        const std::string_view middle =
            std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
        const size_t dash = middle.find('-');
        pid_t pid = 0;
        unsigned n = 0;
        const char* const pid_end = middle.data() + dash;
        if (dash == std::string_view::npos || std::from_chars(middle.data(), pid_end, pid).ptr != pid_end ||
            std::from_chars(pid_end + 1, middle.data() + middle.size(), n).ptr != middle.data() + middle.size() ||
            pid <= 0) {
            continue;
        }
        std::error_code kind;
        if (!it->is_regular_file(kind) || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        ::unlink(it->path().c_str());
    }
}

}  // namespace

bool follow_links(const std::string& path, std::string& target, std::string& error) {
    namespace fs = std::filesystem;
    // As many links as the system itself follows in one path.
    constexpr int kMostLinks = 40;
    fs::path at = path;
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat there {};
        if (::lstat(at.c_str(), &there) != 0 || !S_ISLNK(there.st_mode)) {
            target = at.string();
            return true;
        }
        std::error_code ec;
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
    struct stat there {};
    const bool exists = ::stat(path.c_str(), &there) == 0;
    if (exists && !S_ISREG(there.st_mode)) {
        file_ = std::fopen(path.c_str(), "w");
        if (file_ == nullptr) error = std::strerror(errno);
        return file_ != nullptr;
    }
    remove_left_parts(path);
    if (!exists && growing == Growing::in_place) {
        // Created new: a file that turned up meanwhile is not replaced.
        file_ = std::fopen(path.c_str(), "wx");
        if (file_ == nullptr) error = std::strerror(errno);
        created_ = file_ != nullptr;
        return file_ != nullptr;
    }
    const int fd = create_part(path, part_);
    if (fd < 0) {
        error = std::strerror(errno);
        part_.clear();
        return false;
    }
    // The file that takes the place of one keeps its mode.
    if ((exists && ::fchmod(fd, there.st_mode & 07777) != 0) || (file_ = ::fdopen(fd, "w")) == nullptr) {
        error = std::strerror(errno);
        ::close(fd);
        ::unlink(part_.c_str());
        part_.clear();
        return false;
    }
    return true;
}

bool StagedFile::commit(std::string& error) {
    if (file_ == nullptr) return true;
    bool ok = std::fflush(file_) == 0 && (part_.empty() || ::fsync(::fileno(file_)) == 0);
    int failure = ok ? 0 : errno;
    if (std::fclose(file_) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    file_ = nullptr;
    if (ok && !part_.empty() && std::rename(part_.c_str(), path_.c_str()) != 0) {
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
    if (!part_.empty()) ::unlink(part_.c_str());
    if (created_) ::unlink(path_.c_str());
    part_.clear();
    created_ = false;
}

}  // namespace platform
