// The headless host: no window, no pacing; the key events come from a key
// script and pages can be saved as PNG snaps.
#pragma once

#include <string>
#include <vector>

#include "core/game_core.hpp"
#include "formats/snap_request.hpp"
#include "machine/stamp.hpp"

namespace platform {

class HeadlessHost {
public:
    explicit HeadlessHost(std::vector<SnapRequest> snaps);

    // Runs `core` on `events` as fast as it goes, until the run ends or
    // `frames` frames have run; returns the exit status.
    int run(GameCore& core, const std::vector<ScriptedEvent>& events, uint64_t frames);

    // Snaps whose frame never came, and snaps that could not be written.
    std::vector<std::string> snap_failures() const;

private:
    void show(const Page& page, uint64_t flip);

    std::vector<SnapRequest> snaps_;
    std::vector<bool> snapped_;
    std::vector<std::string> write_errors_;
};

}  // namespace platform
