#include "host/recorder.hpp"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// A key script takes no control bytes and no line over 1024 bytes, even in
// a comment: the header must not spoil the recording.
std::string comment_line(const std::string& text) {
    constexpr size_t kMaxText = 1000;
    std::string line = "# " + text.substr(0, kMaxText);
    for (char& c : line) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) c = '?';
    }
    return line + "\n";
}

}  // namespace

Recorder::~Recorder() {
    if (file_ == nullptr) return;
    flush();
    std::fclose(file_);
}

bool Recorder::open(const std::string& path, const std::vector<std::string>& header, std::string& error) {
    file_ = std::fopen(path.c_str(), "w");
    if (file_ == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    for (const std::string& line : header) pending_ += comment_line(line);
    if (!flush()) {
        error = "write error";
        return false;
    }
    return true;
}

void Recorder::record(const ScriptedEvent& event) {
    const std::string line = script_line(event);
    if (line.empty()) return;
    pending_ += line;
    pending_ += '\n';
}

void Recorder::tick(Clock::time_point now) {
    if (pending_.empty() || now - last_flush_ < kFlushEvery) return;
    flush();
    last_flush_ = now;
}

bool Recorder::flush() {
    if (file_ == nullptr) return !write_failed_;
    if (!pending_.empty()) {
        if (std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size()) write_failed_ = true;
        pending_.clear();
    }
    if (std::fflush(file_) != 0) write_failed_ = true;
    return !write_failed_;
}

}  // namespace platform
