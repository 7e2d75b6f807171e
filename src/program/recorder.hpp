// A recording of the keys as played: every key event the keyboard takes in,
// written as a key-script line with the stamp it came in at, so that
// --keys replays the session frame for frame.
#pragma once

#include <string>
#include <vector>

#include "formats/keyscript.hpp"
#include "machine/buffered_writer.hpp"
#include "machine/key_input.hpp"

namespace platform {

class Recorder final : public KeyObserver {
public:
    // Records into `path`, `header` first, one comment line each. Nothing is
    // created until the game runs: the file is begun at the first frame or
    // key, so a run that never starts (a window that cannot open) leaves what
    // was there as it was. The recording takes its place at the end (flush
    // and commit, or the recorder's end).
    void open(const std::string& path, const std::vector<std::string>& header);
    // False once a write has failed or the file could not be begun, in
    // record or tick: the run then stops.
    bool record(const ScriptedEvent& event);
    // Called as each frame begins: writes out the key events of the frame
    // before, so a crash loses no more than the frame under way.
    bool tick();

    // Once the run is over, after `frames` frames: marks the recording's end
    // there, so a replay stops where the run did. Nothing for a run that
    // never began.
    bool end(uint64_t frames);

    bool key_taken(const ScriptedEvent& event) override { return record(event); }
    bool frame_begun() override { return tick(); }
    // Writes out what waits now (a kept score's proof, before the score);
    // false when any write has failed.
    bool flush() { return error_.empty() && (!begun_ || out_.flush()); }
    // Writes out what waits and puts the recording in its place; false when
    // any write has failed, and then error() says why.
    bool commit() { return error_.empty() && out_.commit(); }
    const std::string& error() const { return error_.empty() ? out_.error() : error_; }

private:
    // Begins the file at the first frame or key; false when it cannot.
    bool begin();

    std::string path_;
    std::vector<std::string> header_;
    bool begun_ = false;
    std::string error_;  // why the file could not be begun
    BufferedWriter out_;
};

}  // namespace platform
