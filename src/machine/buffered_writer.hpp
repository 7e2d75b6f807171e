// Text gathered in memory and written out to a file in large pieces, so that
// a frame's lines cost no system call. A failed write is remembered: from
// then on every flush answers false. A file never leaves half of itself
// where a whole one was (see StagedFile): one it replaces is replaced when
// committed.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "machine/staged_file.hpp"

namespace platform {

class BufferedWriter {
public:
    BufferedWriter() = default;
    // Commits what was written, as commit() does.
    ~BufferedWriter();
    BufferedWriter(const BufferedWriter&) = delete;
    BufferedWriter& operator=(const BufferedWriter&) = delete;

    // Begins the file that becomes `path` when committed: over a file that
    // is there, beside it; a new one in place, to be followed as it grows.
    // False, with the reason, when it cannot be created.
    bool open(const std::string& path, std::string& error);
    // Writes to standard output, which stays open.
    void open_stdout();

    // Writes out whenever `bytes` are waiting (64 KiB unless set).
    void set_flush_at(size_t bytes) { flush_at_ = bytes; }
    // What waits to be written; append to it, then call written().
    std::string& pending() { return pending_; }
    const std::string& pending() const { return pending_; }
    // After each whole line: writes out once flush_at bytes wait. False
    // when this or any earlier write failed.
    bool written() { return pending_.size() < flush_at_ || flush(); }
    // Writes out what waits; false when this or any earlier write failed.
    bool flush();
    // Writes out what waits and puts the file in its place; false when this
    // or any earlier write failed, and then the file named is as it was.
    bool commit();
    // Why the first failed write failed.
    const std::string& error() const { return error_; }

private:
    std::FILE* file_ = nullptr;
    StagedFile staged_;  // the file opened, when not stdout
    size_t flush_at_ = size_t{1} << 16;
    std::string pending_;
    std::string error_;
};

}  // namespace platform
