#include "host/recorder.hpp"

#include "machine/run_ended.hpp"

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

bool Recorder::open(const std::string& path, const std::vector<std::string>& header, std::string& error) {
    if (!out_.open(path, error)) return false;
    for (const std::string& line : header) out_.pending() += comment_line(line);
    if (!out_.flush()) {
        error = out_.error();
        return false;
    }
    return true;
}

void Recorder::record(const ScriptedEvent& event) {
    const std::string line = script_line(event);
    if (line.empty()) return;
    out_.pending() += line;
    out_.pending() += '\n';
    if (!out_.written()) throw RunEnded{2};
}

void Recorder::tick(Clock::time_point now) {
    if (out_.pending().empty() || now - last_flush_ < kFlushEvery) return;
    if (!out_.flush()) throw RunEnded{2};
    last_flush_ = now;
}

}  // namespace platform
