/*
 * Finds launches and stops by comparing the game's running counts with those last seen. A launch
 * fills in the current result, and a stop adds the score and files it. Call watch once for each
 * frame, in order: a count that moved by two is still one event.
 */
#include "formats/challenge_log.hpp"

namespace platform {

double hits_per_second(uint32_t hits, uint64_t frames, double frames_per_second) {
    if (hits == 0 || frames == 0) return 0.0;
    return static_cast<double>(hits) * frames_per_second / static_cast<double>(frames);
}

ChallengeLog::ChallengeLog(const GameReading& start)
    : hits_before_(start.hits), launches_(start.launches), stops_(start.stops) {}

void ChallengeLog::watch(const GameReading& game, uint64_t frames_done) {
    if (!launched_ && first_hit_ == 0 && game.hits != hits_before_) first_hit_ = frames_done;
    if (game.launches != launches_) {
        launches_ = game.launches;
        launched_ = true;
        current_ = {};
        current_.challenger = game.nin;
        current_.mode = game.ero;
        current_.power = game.hiki;
        // The launch frame's own hits are applied before the launch.
        current_.hits = game.hits - hits_before_;
        // Both ends count: a first hit in frame 10 and a launch in frame 14 give 5.
        current_.hit_frames = first_hit_ == 0 ? 0 : frames_done - first_hit_ + 1;
        current_.launch_speed = game.launch_speed;
        // Later hits belong to the next challenge.
        hits_before_ = game.hits;
    }
    // Tested after the launch, so a launch and stop seen together still give a whole result.
    if (game.stops != stops_) {
        stops_ = game.stops;
        current_.point = game.point;
        current_.best = game.top;
        finished_.push_back(current_);
        launched_ = false;
        first_hit_ = 0;
    }
}

uint32_t ChallengeLog::hits_so_far(const GameReading& game) const { return launched_ ? 0 : game.hits - hits_before_; }

uint64_t ChallengeLog::frames_so_far(uint64_t frames_done) const {
    return launched_ || first_hit_ == 0 ? 0 : frames_done - first_hit_ + 1;
}

}  // namespace platform
