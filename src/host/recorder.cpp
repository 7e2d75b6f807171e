#include "host/recorder.hpp"

#include "host/recording_comments.hpp"

namespace platform {

bool Recorder::open(const std::string& path, const std::vector<std::string>& header, std::string& error) {
    if (!out_.open(path, error)) return false;
    for (const std::string& line : header) out_.pending() += script_comment(line) + '\n';
    if (!out_.flush()) {
        error = out_.error();
        return false;
    }
    return true;
}

bool Recorder::record(const ScriptedEvent& event) {
    const std::string line = script_line(event);
    if (line.empty()) return true;
    out_.pending() += line;
    out_.pending() += '\n';
    return out_.written();
}

bool Recorder::tick(Clock::time_point now) {
    if (out_.pending().empty() || now - last_flush_ < kFlushEvery) return true;
    if (!out_.flush()) return false;
    last_flush_ = now;
    return true;
}

}  // namespace platform
