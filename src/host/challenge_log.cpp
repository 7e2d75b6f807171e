/*
 * Splits the scorecard's running counts into one result for each challenge by comparing them with
 * the values seen last. watch takes the number of frames done: a new launch fixes the hits, frames
 * and speed, and a new stop adds the score and files the result. The scorecard's counts are not
 * reset here, so hits_before_ marks where the current challenge's hits begin.
 */
#include "host/challenge_log.hpp"

#include "game/globals.hpp"
#include "game/scorecard.hpp"

namespace platform {

double hits_per_second(uint32_t hits, uint64_t frames, double frames_per_second) {
    if (hits == 0 || frames == 0) return 0.0;
    return static_cast<double>(hits) * frames_per_second / static_cast<double>(frames);
}

// Starts from the present counts, so that what an earlier run in the same process left on the
// scorecard is not taken for new.
ChallengeLog::ChallengeLog() : hits_before_(scorecard.hits), launches_(scorecard.launches), stops_(scorecard.stops) {}

void ChallengeLog::watch(uint64_t frames_done) {
    if (!launched_ && first_hit_ == 0 && scorecard.hits != hits_before_) first_hit_ = frames_done;
    if (scorecard.launches != launches_) {
        launches_ = scorecard.launches;
        launched_ = true;
        current_ = {};
        current_.challenger = nin;
        current_.mode = ero;
        current_.power = hiki;
        // The launch frame's own hits are applied before the launch.
        current_.hits = scorecard.hits - hits_before_;
        // Both ends count: a first hit seen at frame 10 and a launch at frame 40 make 31 frames. A
        // first_hit_ of 0 means no hit yet, so frames must be numbered from 1.
        current_.hit_frames = first_hit_ == 0 ? 0 : frames_done - first_hit_ + 1;
        current_.launch_speed = scorecard.launch_speed;
        hits_before_ = scorecard.hits;
    }
    // Checked after the launch, so a launch and a stop seen in the same call still give one
    // complete result.
    if (scorecard.stops != stops_) {
        stops_ = scorecard.stops;
        current_.point = scorecard.point;
        current_.best = top;
        finished_.push_back(current_);
        launched_ = false;
        first_hit_ = 0;
    }
}

// Zero from the launch until the stop, when the hits already belong to current_.
uint32_t ChallengeLog::hits_so_far() const { return launched_ ? 0 : scorecard.hits - hits_before_; }

uint64_t ChallengeLog::frames_so_far(uint64_t frames_done) const {
    return launched_ || first_hit_ == 0 ? 0 : frames_done - first_hit_ + 1;
}

}  // namespace platform
