/*
 * Keeps a session's counts in step with the core: as a frame begins, the recordings hear of it
 * first, then the core's reading goes to the log and the watcher. Each reading covers the frame
 * before, so finish() must take in the last one.
 */
#include "session/session.hpp"

#include <algorithm>

namespace platform {

Session::Session(Settings settings)
    : settings_(std::move(settings)),
      frames_(settings_.frames),
      core_({settings_.recordings.empty() && settings_.watcher == nullptr ? nullptr : this, settings_.graphics}) {
    // log_ is built before core_, so it can get its first reading only here.
    log_ = ChallengeLog(core_.reading());
}

void Session::ends_at(std::optional<uint64_t> end) {
    if (end) frames_ = std::min(frames_, *end);
}

bool Session::key_taken(const ScriptedEvent& event) {
    return std::all_of(settings_.recordings.begin(), settings_.recordings.end(),
                       [&event](KeyObserver* recording) { return recording->key_taken(event); });
}

bool Session::frame_begun() {
    for (KeyObserver* recording : settings_.recordings) {
        // A refusal leaves the frame uncounted and the later recordings untold.
        if (!recording->frame_begun()) return false;
    }
    // The first flip begins before any frame has counted anything.
    if (begun_) ++frames_done_;
    begun_ = true;
    take_in();
    if (settings_.watcher != nullptr) settings_.watcher->frame_counted(*this);
    return true;
}

void Session::finish() {
    take_in();
    if (settings_.watcher != nullptr) settings_.watcher->run_over(*this);
}

void Session::take_in() {
    game_ = core_.reading();
    log_.watch(game_, frames_done_);
}

}  // namespace platform
