// A recording of the keys as played in the page: each key event the
// keyboard takes in goes to the page as a key-script line, stamped with the
// point of the run it came in at, so the page can offer the keys played so
// far as a file that --keys replays frame for frame.
#pragma once

#include <cstdint>
#include <string>

#include "machine/key_input.hpp"

namespace platform {

class WebRecording final : public KeyObserver {
public:
    // Starts the page's recording with its comment lines: what made it,
    // when, and the page's settings (`query`, the URL's query string).
    explicit WebRecording(const std::string& query);

    bool key_taken(const ScriptedEvent& event) override;
    bool frame_begun() override { return true; }
    // The run ended with frame `frame`, however it ended: the recording's
    // last line says so, and a replay of it stops there.
    void end(uint64_t frame);

private:
    std::string line_;  // the line of the key taken last, its room kept
};

}  // namespace platform
