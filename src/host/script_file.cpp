#include "host/script_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "messages/messages.hpp"

namespace platform {

namespace {

constexpr size_t kMaxTextBytes = 64u << 20;

// Reads `in` to its end into `text`; false when `error` says why not.
// `subject` names what is read in the messages: "key script 'play.keys'".
bool read_all(std::FILE* in, const std::string& subject, std::string& text, std::string& error) {
    char chunk[1 << 16];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
        text.append(chunk, n);
        if (text.size() > kMaxTextBytes) {
            error = formatted(tr("%s is over 64 MiB"), subject.c_str());
            return false;
        }
    }
    if (std::ferror(in)) {
        error = formatted(tr("cannot read %s: %s"), subject.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

bool read_text(const std::string& path, std::string_view what_text, std::string& text, std::string& error) {
    const std::string what(what_text);
    if (path == "-") return read_all(stdin, what + " " + tr("from standard input"), text, error);
    const std::string subject = what + " '" + path + "'";
    // Opened without waiting: a named pipe opened for reading waits for a
    // writer, maybe forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = formatted(tr("cannot read %s: %s"), subject.c_str(), std::strerror(errno));
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> in(::fdopen(fd, "rb"), std::fclose);
    if (!in) {
        ::close(fd);
        error = formatted(tr("cannot read %s: %s"), subject.c_str(), std::strerror(errno));
        return false;
    }
    struct stat there {};
    struct statfs holder {};
    if (::fstat(fd, &there) != 0 || (S_ISFIFO(there.st_mode) && ::fstatfs(fd, &holder) != 0)) {
        error = formatted(tr("cannot read %s: %s"), subject.c_str(), std::strerror(errno));
        return false;
    }
    if (S_ISDIR(there.st_mode)) {
        error = formatted(tr("cannot read %s: %s"), subject.c_str(), std::strerror(EISDIR));
        return false;
    }
    // A pipe of the shell's (<(...)) lives on no disk, and its writer is there.
    constexpr long kPipeFs = 0x50495045;
    const bool shell_pipe = S_ISFIFO(there.st_mode) && static_cast<long>(holder.f_type) == kPipeFs;
    if (!S_ISREG(there.st_mode) && !shell_pipe) {
        error = formatted(tr("cannot read %s: it is not a regular file"), subject.c_str());
        return false;
    }
    // From here the reads wait for the text, as reads of a file do.
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        error = formatted(tr("cannot read %s: %s"), subject.c_str(), std::strerror(errno));
        return false;
    }
    return read_all(in.get(), subject, text, error);
}

bool read_script(const std::string& path, std::string& text, std::string& error) {
    return read_text(path, tr("key script"), text, error);
}

}  // namespace platform
