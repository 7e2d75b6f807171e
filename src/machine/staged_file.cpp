#include "machine/staged_file.hpp"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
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

// Takes away the part files of `path` left by games killed while they wrote
// it: PATH.PID-N.part of a process that is no more. A game that writes the
// name now keeps its own.
void remove_left_parts(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path whole = os::path_of(path);
    const fs::path dir = whole.has_parent_path() ? whole.parent_path() : fs::path(".");
    const std::string prefix = os::text_of(whole.filename()) + ".";
    constexpr std::string_view kSuffix = ".part";
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = os::text_of(it->path().filename());
        if (name.size() <= prefix.size() + kSuffix.size() || !name.starts_with(prefix) || !name.ends_with(kSuffix)) {
            continue;
        }
        const std::string_view middle =
            std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
        const size_t dash = middle.find('-');
        long pid = 0;
        unsigned n = 0;
        const char* const pid_end = middle.data() + dash;
        if (dash == std::string_view::npos || std::from_chars(middle.data(), pid_end, pid).ptr != pid_end ||
            std::from_chars(pid_end + 1, middle.data() + middle.size(), n).ptr != middle.data() + middle.size() ||
            pid <= 0) {
            continue;
        }
        std::error_code kind;
        if (!it->is_regular_file(kind) || !os::process_gone(pid)) continue;
        os::remove(os::text_of(it->path()));
    }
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
    remove_left_parts(path);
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
