/*
 * Runs a game core without waiting between frames, all its events handed over at the start, and
 * saves the pages asked for as PNG files. A failed write does not stop the run: it is kept, and
 * snap_failures, meant for after the run, adds the snaps never reached.
 */
#include "backends/headless/headless.hpp"

#include "formats/png.hpp"
#include "messages/messages.hpp"

namespace platform {

// The size is read from the member, as the argument has been moved from; this needs snaps_
// declared before snapped_.
HeadlessHost::HeadlessHost(std::vector<SnapRequest> snaps) : snaps_(std::move(snaps)), snapped_(snaps_.size(), false) {}

int HeadlessHost::run(GameCore& core, const std::vector<ScriptedEvent>& events, uint64_t frames) {
    core.input(events);
    while (!core.ended() && core.frames() < frames) {
        // Shown before the step, so snap 1 is the page before any step has run.
        show(core.page(), core.frames() + 1);
        core.step();
    }
    return core.status();
}

void HeadlessHost::show(const Page& page, uint64_t flip) {
    for (size_t i = 0; i < snaps_.size(); ++i) {
        if (snaps_[i].frame != flip) continue;
        std::string error;
        if (!write_png(page, snaps_[i].path, error)) {
            write_errors_.push_back(formatted(tr("cannot write snap '%s': %s"), snaps_[i].path.c_str(), error.c_str()));
        }
        // Set after a failed write too, or that snap would be reported twice.
        snapped_[i] = true;
    }
}

std::vector<std::string> HeadlessHost::snap_failures() const {
    std::vector<std::string> failures = write_errors_;
    for (size_t i = 0; i < snaps_.size(); ++i) {
        if (!snapped_[i]) {
            failures.push_back(formatted(tr("snap '%s' not written: the run ended before frame %llu"),
                                         snaps_[i].path.c_str(), static_cast<unsigned long long>(snaps_[i].frame)));
        }
    }
    return failures;
}

}  // namespace platform
