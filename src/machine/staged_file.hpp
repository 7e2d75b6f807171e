// A file that never leaves half of itself where a whole one was: over a file
// that is there the bytes go to a new file beside it, which is renamed over
// it once all of them are written and on the disk. Until then the file named
// keeps what it had, whatever happens: a full disk, a write past `ulimit -f`,
// a crash. A crash leaves the new file beside it, NAME.PID-N.part, holding
// what was written so far, until the next game that writes NAME takes it
// away.
//
// A file that grows while the game runs (a trace, a recording) and replaces
// nothing may be written in place instead (Growing::in_place), so that it can
// be followed as it grows (`tail -f`); a failed one is removed all the same.
// What is not a regular file (a terminal, /dev/null, a pipe) cannot be
// replaced either way and is written to as it is.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// `path` with the symbolic links it names followed to the file they lead to
// (which need not exist yet), so that a file written over a link goes where
// the link points and leaves the link; false when `error` says why not (a
// loop of links).
bool follow_links(const std::string& path, std::string& target, std::string& error);

// Where a file that is not there yet is written.
enum class Growing : bool {
    beside,    // in a part file, renamed into place at the end (a picture)
    in_place,  // at its own path from the start (a trace, a recording)
};

class StagedFile {
public:
    StagedFile() = default;
    // Removes the new file when it was never committed.
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Begins the file that is to become `path`, or the file a symbolic link
    // at `path` leads to. False, with the system's reason, when it cannot be
    // created.
    bool open(const std::string& path, Growing growing, std::string& error);
    std::FILE* file() const { return file_; }
    // Writes out what stdio holds, puts the file on the disk and renames it
    // into place. False, with the reason, when any of that fails; then the
    // file at `path` is as it was.
    bool commit(std::string& error);
    // Drops what was written: the file at `path` is as it was.
    void discard();

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string part_;      // empty: written in place
    bool created_ = false;  // created in place, and removed when discarded
};

}  // namespace platform
