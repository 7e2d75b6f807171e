/*
 * Writes the recording through a buffer, creating the file late: open only keeps the path and
 * header, and the first record or tick has begin create the file and write the header. A failed
 * write throws RunEnded{2} to stop the run.
 */
#include "host/recorder.hpp"

#include "host/recording_comments.hpp"
#include "machine/run_ended.hpp"

namespace platform {

void Recorder::open(const std::string& path, const std::vector<std::string>& header) {
    path_ = path;
    header_ = header;
}

void Recorder::begin() {
    if (begun_) return;
    // Set before the file is opened, so a failed start is not tried again.
    begun_ = true;
    if (!out_.open(path_, error_)) throw RunEnded{2};
    for (const std::string& line : header_) out_.pending() += script_comment(line) + '\n';
    if (!out_.flush()) throw RunEnded{2};
}

void Recorder::record(const ScriptedEvent& event) {
    begin();
    const std::string line = script_line(event);
    if (line.empty()) return;
    out_.pending() += line;
    out_.pending() += '\n';
    if (!out_.written()) throw RunEnded{2};
}

void Recorder::tick(Clock::time_point now) {
    begin();
    if (out_.pending().empty() || now - last_flush_ < kFlushEvery) return;
    if (!out_.flush()) throw RunEnded{2};
    last_flush_ = now;
}

}  // namespace platform
