// A file written whole or not at all: the bytes go to a new file beside the
// one named, which is renamed over it once all of them are written and on
// the disk. Until then the file named keeps what it had, whatever happens: a
// full disk, a write past `ulimit -f`, a crash. A crash leaves the new file
// beside it, NAME.XXXXXX.part, holding what was written so far.
//
// What is not a regular file (a terminal, /dev/null, a pipe) cannot be
// replaced that way and is written to as it is.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

class StagedFile {
public:
    StagedFile() = default;
    // Removes the new file when it was never committed.
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Begins the file that is to become `path`. False, with the system's
    // reason, when it cannot be created.
    bool open(const std::string& path, std::string& error);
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
    std::string part_;  // empty: written in place
};

}  // namespace platform
