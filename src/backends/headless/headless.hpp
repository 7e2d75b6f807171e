// The headless backend: no window, no pacing; key events come from a key
// script and pages can be saved as PNG snaps.
#pragma once

#include <string>
#include <vector>

#include "machine/backend.hpp"
#include "machine/key_input.hpp"
#include "machine/stamp.hpp"

namespace platform {

// A page to save as PNG once it is shown.
struct SnapRequest {
    uint64_t frame;    // after this page flip (1 = the first)
    std::string path;  // PNG file
};

class HeadlessBackend final : public Backend {
public:
    HeadlessBackend(std::vector<ScriptedEvent> events, std::vector<SnapRequest> snaps);

    bool open() override { return true; }
    void close() override {}
    void show(const Page& page) override;
    void take_events(KeyInput& input) override { script_.feed(input); }

    // Snaps whose frame never came, and snaps that could not be written.
    std::vector<std::string> snap_failures() const;

private:
    ScriptFeed script_;
    std::vector<SnapRequest> snaps_;
    std::vector<bool> snapped_;
    std::vector<std::string> write_errors_;
    uint64_t shown_ = 0;  // pages shown, one per page flip
};

}  // namespace platform
