/*
 * Gathers text in memory and passes it to stdout or a staged file, keeping the first error so that
 * later calls go on answering false.
 */
#include "machine/buffered_writer.hpp"

#include <cerrno>
#include <cstring>

namespace platform {

BufferedWriter::~BufferedWriter() { commit(); }

bool BufferedWriter::open(const std::string& path, std::string& error) {
    if (!staged_.open(path, Growing::in_place, error)) return false;
    file_ = staged_.file();
    pending_.reserve(flush_at_ + 512);
    return true;
}

void BufferedWriter::open_stdout() {
    file_ = stdout;
    pending_.reserve(flush_at_ + 512);
}

bool BufferedWriter::flush() {
    if (file_ == nullptr) return error_.empty();
    const bool wrote = pending_.empty() || std::fwrite(pending_.data(), 1, pending_.size(), file_) == pending_.size();
    // Saved at once, before later calls can overwrite errno.
    const int write_errno = errno;
    pending_.clear();
    if (!wrote && error_.empty()) error_ = std::strerror(write_errno);
    if (std::fflush(file_) != 0 && error_.empty()) error_ = std::strerror(errno);
    return error_.empty();
}

bool BufferedWriter::commit() {
    const bool wrote = flush();
    if (file_ == nullptr || file_ == stdout) return wrote;
    // Cleared before the outcome is known, so a second commit, such as the destructor's, neither
    // writes nor commits again.
    file_ = nullptr;
    if (!wrote) {
        staged_.discard();
        return false;
    }
    return staged_.commit(error_);
}

}  // namespace platform
