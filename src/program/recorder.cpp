/*
 * Turns key events into script lines in the writer's pending text, which tick() flushes as the
 * next frame begins; begin() creates the file for whichever of record() and tick() comes first.
 */
#include "program/recorder.hpp"

#include "formats/recording_comments.hpp"

namespace platform {

void Recorder::open(const std::string& path, const std::vector<std::string>& header) {
    path_ = path;
    header_ = header;
}

bool Recorder::begin() {
    if (begun_) return error_.empty();
    // Set before the open, so a failed open is not tried again: later calls return false from
    // error_.
    begun_ = true;
    if (!out_.open(path_, error_)) return false;
    for (const std::string& line : header_) out_.pending() += script_comment(line) + '\n';
    return out_.flush();
}

bool Recorder::record(const ScriptedEvent& event) {
    if (!begin()) return false;
    std::string& pending = out_.pending();
    const size_t before = pending.size();
    append_script_line(pending, event);
    // An event that adds no text gets no newline either, so no blank line is left.
    if (pending.size() == before) return true;
    pending += '\n';
    return out_.written();
}

bool Recorder::end(uint64_t frames) {
    if (!begun_ || !error_.empty()) return error_.empty();
    append_end_line(out_.pending(), frames);
    out_.pending() += '\n';
    return out_.written();
}

bool Recorder::tick() {
    if (!begin()) return false;
    return out_.pending().empty() || out_.flush();
}

}  // namespace platform
