// The program on Linux and other POSIX systems.
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "os/os.hpp"

namespace platform::os {

void start_program() {
    // A write past `ulimit -f` fails, as a full disk does, and is reported.
    std::signal(SIGXFSZ, SIG_IGN);
}

namespace {

void hang_up(int) { std::raise(SIGTERM); }

}  // namespace

void end_on_hang_up() {
    struct sigaction now {};
    if (::sigaction(SIGHUP, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) return;
    struct sigaction handled {};
    handled.sa_handler = hang_up;
    sigemptyset(&handled.sa_mask);
    handled.sa_flags = SA_RESTART;
    ::sigaction(SIGHUP, &handled, nullptr);
}

std::filesystem::path path_of(const std::string& text) { return text; }

std::string text_of(const std::filesystem::path& path) { return path.string(); }

Status status_of(const std::string& path) {
    struct stat there {};
    if (::stat(path.c_str(), &there) != 0) return {Kind::missing, errno, 0};
    Kind kind = Kind::other;
    if (S_ISREG(there.st_mode)) kind = Kind::regular;
    if (S_ISDIR(there.st_mode)) kind = Kind::folder;
    if (S_ISCHR(there.st_mode)) kind = Kind::device;
    if (S_ISFIFO(there.st_mode)) kind = Kind::pipe;
    return {kind, 0, static_cast<unsigned>(there.st_mode & 07777)};
}

std::FILE* open_file(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

std::FILE* create_new(const std::string& path, unsigned mode) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "w");
    if (file != nullptr) return file;
    const int failure = errno;
    ::close(fd);
    ::unlink(path.c_str());
    errno = failure;
    return nullptr;
}

bool keep_mode(std::FILE* file, unsigned mode) { return ::fchmod(::fileno(file), mode) == 0; }

Reading open_to_read(const std::string& path) {
    // Opened without waiting: a named pipe opened for reading waits for a
    // writer, maybe forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {nullptr, errno, false};
    struct stat there {};
    struct statfs holder {};
    Reading reading;
    if (::fstat(fd, &there) != 0 || (S_ISFIFO(there.st_mode) && ::fstatfs(fd, &holder) != 0)) {
        reading.error = errno;
    } else if (S_ISDIR(there.st_mode)) {
        reading.error = EISDIR;
    } else {
        // A pipe of the shell's (<(...)) lives on no disk, and its writer is there.
        constexpr long kPipeFs = 0x50495045;
        const bool shell_pipe = S_ISFIFO(there.st_mode) && static_cast<long>(holder.f_type) == kPipeFs;
        reading.not_regular = !S_ISREG(there.st_mode) && !shell_pipe;
    }
    // From here the reads wait for the text, as reads of a file do.
    if (reading.error == 0 && !reading.not_regular && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        reading.error = errno;
    }
    if (reading.error == 0 && !reading.not_regular && (reading.file = ::fdopen(fd, "rb")) != nullptr) return reading;
    if (reading.error == 0 && !reading.not_regular) reading.error = errno;
    ::close(fd);
    return reading;
}

bool start_file(const std::string& path, std::string_view first, unsigned mode) {
    const int created = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (created < 0) return true;
    const ssize_t n = ::write(created, first.data(), first.size());
    const int failure = errno;
    ::close(created);
    errno = failure;
    return n == static_cast<ssize_t>(first.size());
}

Appended append(const std::string& path, std::string text) {
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0) return Appended::failed;
    // The look at the last byte and the write go together, under a lock: a
    // line another game is writing at once is no line cut short. (A lock
    // the file's system does not offer leaves the look as it was.)
    ::flock(fd, LOCK_EX);
    char last = '\n';
    if (const off_t size = ::lseek(fd, 0, SEEK_END); size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n') {
        text.insert(0, 1, '\n');
    }
    const ssize_t n = ::write(fd, text.data(), text.size());
    const int failure = errno;
    ::close(fd);
    errno = failure;
    if (n == static_cast<ssize_t>(text.size())) return Appended::whole;
    return n < 0 ? Appended::failed : Appended::cut_short;
}

bool sync(std::FILE* file) { return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0; }

bool replace(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

bool remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool can_create_in(const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; }

bool can_write(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

int hold_pipe(const std::string& path) { return ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); }

void let_go(int handle) { ::close(handle); }

bool link_unless_there(const std::string& from, const std::string& to) {
    return ::link(from.c_str(), to.c_str()) == 0 || errno == EEXIST;
}

bool process_gone(long id) { return ::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH; }

std::string identity(const std::string& path) {
    struct stat there {};
    if (::stat(path.c_str(), &there) != 0) return {};
    return std::to_string(there.st_dev) + ":" + std::to_string(there.st_ino);
}

long process_id() { return static_cast<long>(::getpid()); }

#if !defined(__EMSCRIPTEN__)  // the page's is in local_time_web.cpp
std::string local_time(const char* format) {
    char text[64] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr) std::strftime(text, sizeof text, format, &local);
    return text;
}
#endif

std::chrono::nanoseconds process_cpu_time() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

namespace {

// A path from the environment that names the same place from any current
// folder: a relative one is to be ignored.
bool rooted(const char* text) { return text != nullptr && text[0] == '/'; }

const char* home() {
    const char* set = std::getenv("HOME");
    return set != nullptr && set[0] != '\0' ? set : nullptr;
}

}  // namespace

std::string state_home() {
    if (const char* set = std::getenv("XDG_STATE_HOME"); rooted(set)) return set;
    return home() != nullptr ? std::string(home()) + "/.local/state" : std::string();
}

std::string config_home() {
    if (const char* set = std::getenv("XDG_CONFIG_HOME"); rooted(set)) return set;
    return home() != nullptr ? (std::filesystem::path(home()) / ".config").string() : std::string();
}

std::string in_folder(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

const char* state_home_variable() { return "HOME"; }

std::filesystem::path program_file() {
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : program;
}

bool utf8_locale() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

namespace {

// `text`, in the locale's character set, in Shift-JIS; a character Shift-JIS
// has not is a question mark.
std::string shift_jis_of(iconv_t to_sjis, const char* text) {
    std::string out;
    if (to_sjis == reinterpret_cast<iconv_t>(-1)) {
        for (const char* c = text; *c != '\0'; ++c) out += static_cast<unsigned char>(*c) < 0x80 ? *c : '?';
        return out;
    }
    iconv(to_sjis, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text);
    size_t in_left = std::strlen(text);
    char buffer[256];
    while (in_left > 0) {
        char* to = buffer;
        size_t to_left = sizeof buffer;
        if (iconv(to_sjis, &in, &in_left, &to, &to_left) == static_cast<size_t>(-1) && errno != E2BIG) {
            // A character with no Shift-JIS form, or a broken one: skipped,
            // one byte at a time.
            ++in;
            --in_left;
            out.append(buffer, to);
            out += '?';
            while (in_left > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
                ++in;
                --in_left;
            }
            continue;
        }
        out.append(buffer, to);
    }
    return out;
}

}  // namespace

std::string shift_jis_of(const char* text) {
    const iconv_t to_sjis = iconv_open("CP932", nl_langinfo(CODESET));
    std::string out = shift_jis_of(to_sjis, text);
    if (to_sjis != reinterpret_cast<iconv_t>(-1)) iconv_close(to_sjis);
    return out;
}

std::string message_language() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* set = std::getenv(variable); set != nullptr && set[0] != '\0') return set;
    }
    return "C";
}

}  // namespace platform::os
