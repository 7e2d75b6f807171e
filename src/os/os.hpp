// What the program asks of the system it runs on, in one place for each:
// os_posix.cpp (Linux and the like) and os_windows.cpp. Paths here are the
// program's own text, UTF-8, whatever the system spells them in; files are
// bytes, with LF line ends, on every system.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::os {

// At the program's start, before anything is read or printed: standard
// input and output carry bytes as they are (no CR added before LF), the
// program prints to the console of the command line that started it (a
// program started from the desktop opens none), and a write past the
// shell's `ulimit -f` fails as a full disk does instead of ending it.
void start_program();

// From here a closed terminal (SIGHUP) ends the run as SIGTERM does: in a
// window at once and cleanly, every file written whole. A hang-up the shell
// has the program ignore (nohup) stays ignored. Windows has no hang-up.
void end_on_hang_up();

// A path from the program's text, and the program's text of a path.
std::filesystem::path path_of(const std::string& text);
std::string text_of(const std::filesystem::path& path);

// What is at a path, its links followed.
enum class Kind { missing, regular, folder, device, pipe, other };
struct Status {
    Kind kind = Kind::missing;
    int error = 0;      // errno when the system could not say (ENOENT: nothing there)
    unsigned mode = 0;  // the permission bits, where the system keeps them
};
Status status_of(const std::string& path);

// Opens a file as bytes: "r", "w", or "wx" (created new, failing with EEXIST
// when it is there). Null, with errno, when it cannot be.
std::FILE* open_file(const std::string& path, const char* mode);

// Creates a new file at `path` for writing, failing with EEXIST when one is
// there, with the permission bits `mode` (less the umask where there is
// one). Null, with errno, when it cannot.
std::FILE* create_new(const std::string& path, unsigned mode = 0666);

// Gives a new file the permission bits of the one it is to replace (as
// status_of has them); errno when it cannot.
bool keep_mode(std::FILE* file, unsigned mode);

// Opens `path` to read it whole: a regular file, or a pipe of the shell's
// (<(...)) whose writer is there already; never waiting for a writer of a
// named pipe, who may never come.
struct Reading {
    std::FILE* file = nullptr;  // null when it cannot be read
    int error = 0;              // errno, EISDIR for a folder
    bool not_regular = false;   // there, but a device, a named pipe, a socket
};
Reading open_to_read(const std::string& path);

// Creates the file at `path` holding `first` when none is there (mode as
// create_new). False, with errno, only when it was created and `first`
// could not be written.
bool start_file(const std::string& path, std::string_view first, unsigned mode);

// Appends `text` in one write, so that two programs appending at once never
// mix their lines, after a line end of its own when the file's last line
// was cut short. errno when it failed.
enum class Appended { whole, failed, cut_short };
Appended append(const std::string& path, std::string text);

// Flushes what stdio holds of `file` and puts it on the disk; errno on failure.
bool sync(std::FILE* file);

// Puts `from` in the place of `to` in one step: whoever opens `to` finds
// either the old file or the whole new one. errno on failure.
bool replace(const std::string& from, const std::string& to);

// Removes a file; errno on failure.
bool remove(const std::string& path);

// Whether the program may create files in `folder`; errno when not.
bool can_create_in(const std::string& folder);

// Whether the program may write the file at `path`; errno when not (ENOENT
// when nothing is there).
bool can_write(const std::string& path);

// Opens the named pipe at `path` for writing without waiting for a reader:
// a handle to let go of with let_go, or -1 with errno (ENXIO: no one reads
// it).
int hold_pipe(const std::string& path);
void let_go(int handle);

// Puts the file at `from` at `to` as well, unless a file is there already:
// true when one is there now, errno otherwise. `from` is the caller's to
// remove.
bool link_unless_there(const std::string& from, const std::string& to);

// Whether no process of the number `id` runs any more.
bool process_gone(long id);

// What tells one file from another while both are there: the same text for
// two paths to one file. Empty when nothing is there.
std::string identity(const std::string& path);

// The program's process number, as the system counts them.
long process_id();

// The local time as strftime writes `format`, its %z the numeric offset
// from UTC (+0900) on every system.
std::string local_time(const char* format);

// The processor time the whole process has used so far.
std::chrono::nanoseconds process_cpu_time();

// Where the program keeps what it writes for itself (its scores) and the
// player's settings, without its own folder: XDG_STATE_HOME and
// XDG_CONFIG_HOME where they are set, else the system's own places (Linux:
// ~/.local/state and ~/.config; Windows: %LOCALAPPDATA% and %APPDATA%).
// Empty when nothing says where.
std::string state_home();
std::string config_home();

// `name` in `folder`, after the separator it is spelt with or the system's.
std::string in_folder(const std::string& folder, const std::string& name);

// The variable that names the player's own place for the scores when
// XDG_STATE_HOME does not: HOME, or LOCALAPPDATA.
const char* state_home_variable();

// The program's own file, as a path; empty when the system cannot say.
std::filesystem::path program_file();

// Whether the player's locale spells text in UTF-8 (LC_CTYPE's character
// set); on Windows, where a window's title is given in UTF-8, always.
bool utf8_locale();

// `text`, in the locale's character set (UTF-8 on Windows), in Shift-JIS,
// as the game's font spells it; a character Shift-JIS has not is a
// question mark.
std::string shift_jis_of(const char* text);

// The language the player reads messages in, as gettext's locale names
// spell it ("ja_JP.UTF-8", "C"): LANGUAGE, LC_ALL, LC_MESSAGES, LANG where
// set, else the system's own setting for the player.
std::string message_language();

}  // namespace platform::os
