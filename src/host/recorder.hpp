// A recording of the keys as played: every key event the keyboard takes in,
// written as a key-script line with the stamp it came in at, so that
// --keys replays the session frame for frame.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "host/keyscript.hpp"
#include "machine/buffered_writer.hpp"
#include "machine/key_input.hpp"

namespace platform {

class Recorder final : public KeyObserver {
public:
    using Clock = std::chrono::steady_clock;
    // Lines wait at most this long (and a frame) before they are written out.
    static constexpr Clock::duration kFlushEvery = std::chrono::milliseconds(500);

    // Creates `path` and writes `header` into it at once, one comment line
    // each. False, with the reason, when the file cannot be written.
    bool open(const std::string& path, const std::vector<std::string>& header, std::string& error);
    // False once a write has failed, in record or tick: the run then stops.
    bool record(const ScriptedEvent& event);
    // Called every frame: writes out what waits once kFlushEvery has passed
    // since the last write, so a crash loses little of what was played.
    bool tick(Clock::time_point now);

    bool key_taken(const ScriptedEvent& event) override { return record(event); }
    bool frame_begun() override { return tick(Clock::now()); }
    // Writes out what waits; false when any write has failed, and then
    // error() says why.
    bool flush() { return out_.flush(); }
    const std::string& error() const { return out_.error(); }

private:
    BufferedWriter out_;
    Clock::time_point last_flush_{};
};

}  // namespace platform
