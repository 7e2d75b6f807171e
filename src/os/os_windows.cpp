// The program on Windows. Paths go to the system as UTF-16, through its
// wide functions, so that any name works whatever the player's code page;
// every file is opened as bytes.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <cwchar>

#include "os/os.hpp"

namespace platform::os {

namespace {

std::wstring wide(const std::string& text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string narrow(const wchar_t* text) {
    if (text == nullptr || *text == L'\0') return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    out.pop_back();  // the terminating zero
    return out;
}

// A path from the environment that names the same place from any current
// folder (C:\Users\me, \Users\me, /tmp): a relative one (C:me, me) is to
// be ignored.
bool rooted(const char* text) {
    if (text == nullptr) return false;
    const auto slash = [](char c) { return c == '\\' || c == '/'; };
    const bool drive = ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')) && text[1] == ':';
    return slash(text[0]) || (drive && slash(text[2]));
}

// The variable as UTF-8; false when it is not set.
bool variable(const wchar_t* name, std::string& value) {
    const wchar_t* set = _wgetenv(name);
    if (set == nullptr || *set == L'\0') return false;
    value = narrow(set);
    return true;
}

// errno for the system's error code, as its C library would set it.
int errno_of(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_NOT_SAME_DEVICE: return EXDEV;
        case ERROR_DIRECTORY: return ENOTDIR;
        default: return EIO;
    }
}

// The file at `path` opened to be asked about, not read; the folder itself
// for a folder.
HANDLE open_to_ask(const std::string& path) {
    return CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The standard streams, and the console's device each goes to.
struct Standard {
    std::FILE* stream;
    DWORD handle;
    const char* device;
    const char* mode;
};

}  // namespace

void start_program() {
    const Standard streams[] = {{stdin, STD_INPUT_HANDLE, "CONIN$", "r"},
                                {stdout, STD_OUTPUT_HANDLE, "CONOUT$", "w"},
                                {stderr, STD_ERROR_HANDLE, "CONOUT$", "w"}};
    // A program of the desktop (it opens no console window of its own when
    // started from Explorer) prints where the command line that started it
    // prints, in UTF-8: each stream not handed to it as a file or a pipe
    // goes to that console.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        for (const Standard& standard : streams) {
            const HANDLE handle = GetStdHandle(standard.handle);
            if (handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN) {
                continue;
            }
            std::freopen(standard.device, standard.mode, standard.stream);
        }
        SetConsoleOutputCP(CP_UTF8);
    }
    // Bytes as they are, everywhere: the standard streams, and every file
    // opened from here on (streams of the C++ library too).
    _fmode = _O_BINARY;
    for (const Standard& standard : streams) _setmode(_fileno(standard.stream), _O_BINARY);
}

// Windows has no hang-up: a console closed ends its programs itself.
void end_on_hang_up() {}

std::filesystem::path path_of(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string text_of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

Status status_of(const std::string& path) {
    const HANDLE handle = open_to_ask(path);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return {Kind::missing, errno_of(error), 0};
    }
    Status status{Kind::other, 0, 0666};
    switch (GetFileType(handle)) {
        case FILE_TYPE_CHAR: status.kind = Kind::device; break;
        case FILE_TYPE_PIPE: status.kind = Kind::pipe; break;
        case FILE_TYPE_DISK: {
            BY_HANDLE_FILE_INFORMATION info{};
            if (GetFileInformationByHandle(handle, &info)) {
                status.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::folder : Kind::regular;
                if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) status.mode = 0444;
            }
            break;
        }
        default: break;
    }
    CloseHandle(handle);
    return status;
}

std::FILE* create_new(const std::string& path, unsigned mode) {
    const int permission = (mode & 0222) != 0 ? _S_IREAD | _S_IWRITE : _S_IREAD;
    const int fd = _wopen(wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, permission);
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    if (file != nullptr) return file;
    const int failure = errno;
    _close(fd);
    _wunlink(wide(path).c_str());
    errno = failure;
    return nullptr;
}

// Windows keeps only whether a file is read-only, which the program never
// makes one.
bool keep_mode(std::FILE*, unsigned) { return true; }

Reading open_to_read(const std::string& path) {
    const Status there = status_of(path);
    if (there.kind == Kind::missing) return {nullptr, there.error, false};
    if (there.kind == Kind::folder) return {nullptr, EISDIR, false};
    if (there.kind != Kind::regular) return {nullptr, 0, true};
    std::FILE* file = _wfopen(wide(path).c_str(), L"rb");
    return {file, file == nullptr ? errno : 0, false};
}

std::FILE* open_file(const std::string& path, const char* mode) {
    const std::string how(mode);
    if (how == "wx") return create_new(path, 0666);
    return _wfopen(wide(path).c_str(), wide(how + "b").c_str());
}

bool sync(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
    if (FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))))) return true;
    errno = errno_of(GetLastError());
    return false;
}

bool replace(const std::string& from, const std::string& to) {
    if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    errno = errno_of(GetLastError());
    return false;
}

bool remove(const std::string& path) { return _wunlink(wide(path).c_str()) == 0; }

bool can_create_in(const std::string& folder) { return _waccess(wide(folder).c_str(), 2) == 0; }

bool can_write(const std::string& path) { return _waccess(wide(path).c_str(), 2) == 0; }

int hold_pipe(const std::string& path) { return _wopen(wide(path).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT); }

void let_go(int handle) { _close(handle); }

bool link_unless_there(const std::string& from, const std::string& to) {
    // Moved, not linked: Windows' links want what not every file system
    // has, and the caller's file is to go all the same.
    if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return true;
    errno = errno_of(error);
    return false;
}

bool process_gone(long id) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    CloseHandle(process);
    return ended;
}

std::string identity(const std::string& path) {
    const HANDLE handle = open_to_ask(path);
    if (handle == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (!known) return {};
    const unsigned long long index = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(index);
}

bool start_file(const std::string& path, std::string_view first, unsigned mode) {
    std::FILE* file = create_new(path, mode);
    if (file == nullptr) return true;
    const bool wrote = std::fwrite(first.data(), 1, first.size(), file) == first.size();
    const int failure = errno;
    std::fclose(file);
    errno = failure;
    return wrote;
}

Appended append(const std::string& path, std::string text) {
    // Opened to append only, not to write: each write goes at the file's
    // end. Another game appending at once waits for this one's line, and
    // this one for its (wine's appends are not one step of the system's).
    const HANDLE file = CreateFileW(wide(path).c_str(), FILE_READ_DATA | FILE_APPEND_DATA | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = errno_of(GetLastError());
        return Appended::failed;
    }
    OVERLAPPED lock{};
    lock.Offset = lock.OffsetHigh = 0xFFFFFFFF;
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &lock)) {
        errno = errno_of(GetLastError());
        CloseHandle(file);
        return Appended::failed;
    }
    LARGE_INTEGER size{};
    char last = '\n';
    DWORD read = 0;
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(size.QuadPart - 1);
        at.OffsetHigh = static_cast<DWORD>((size.QuadPart - 1) >> 32);
        if (ReadFile(file, &last, 1, &read, &at) && read == 1 && last != '\n') text.insert(0, 1, '\n');
    }
    DWORD written = 0;
    const bool wrote = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    if (!wrote) errno = errno_of(GetLastError());
    UnlockFileEx(file, 0, 1, 0, &lock);
    CloseHandle(file);
    if (wrote && written == text.size()) return Appended::whole;
    return wrote ? Appended::cut_short : Appended::failed;
}

long process_id() { return static_cast<long>(GetCurrentProcessId()); }

std::string local_time(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{}, utc{};
    if (localtime_s(&local, &now) != 0 || gmtime_s(&utc, &now) != 0) return {};
    // The C library writes the zone's name for %z: the offset is worked
    // out from the local and the universal time of the same moment.
    int days = local.tm_yday - utc.tm_yday;
    if (local.tm_year != utc.tm_year) days = local.tm_year > utc.tm_year ? 1 : -1;
    const int minutes = (days * 24 + local.tm_hour - utc.tm_hour) * 60 + local.tm_min - utc.tm_min;
    char offset[8];
    std::snprintf(offset, sizeof offset, "%c%02d%02d", minutes < 0 ? '-' : '+', std::abs(minutes) / 60,
                  std::abs(minutes) % 60);
    std::string spelled(format);
    for (size_t at = spelled.find("%z"); at != std::string::npos; at = spelled.find("%z", at + 5)) {
        spelled.replace(at, 2, offset);
    }
    char text[64] = "";
    std::strftime(text, sizeof text, spelled.c_str(), &local);
    return text;
}

std::chrono::nanoseconds process_cpu_time() {
    FILETIME created{}, ended{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return {};
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    // In 100-nanosecond ticks.
    return std::chrono::nanoseconds((ticks(kernel) + ticks(user)) * 100);
}

namespace {

std::string own_place(const wchar_t* xdg, const wchar_t* system) {
    std::string set;
    if (variable(xdg, set) && rooted(set.c_str())) return set;
    if (variable(system, set)) return set;
    return {};
}

}  // namespace

std::string state_home() { return own_place(L"XDG_STATE_HOME", L"LOCALAPPDATA"); }

std::string config_home() { return own_place(L"XDG_CONFIG_HOME", L"APPDATA"); }

const char* state_home_variable() { return "LOCALAPPDATA"; }

std::string in_folder(const std::string& folder, const std::string& name) {
    // The separator the folder is spelt with (XDG_STATE_HOME=/tmp/x under
    // wine), the system's own where it has none.
    const char separator = folder.find('\\') == std::string::npos && folder.find('/') != std::string::npos ? '/' : '\\';
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder + name;
    return folder + separator + name;
}

std::filesystem::path program_file() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return {};
        if (n < name.size()) {
            name.resize(n);
            return name;
        }
        name.resize(name.size() * 2);
    }
}

bool utf8_locale() { return true; }

std::string shift_jis_of(const char* text) {
    // The program's text is UTF-8 on Windows; code page 932 is Shift-JIS.
    const std::wstring characters = wide(text);
    if (characters.empty()) return {};
    const int n = WideCharToMultiByte(932, 0, characters.data(), static_cast<int>(characters.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(932, 0, characters.data(), static_cast<int>(characters.size()), out.data(), n, "?", nullptr);
    return out;
}

std::string message_language() {
    std::string set;
    for (const wchar_t* name : {L"LANGUAGE", L"LC_ALL", L"LC_MESSAGES", L"LANG"}) {
        if (variable(name, set)) return set;
    }
    // The language the player reads Windows in.
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? "ja_JP" : "C";
}

}  // namespace platform::os
