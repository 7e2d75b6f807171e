// The finished challenges of a run, as the game counted and scored them:
// read from the game's scorecard and its shared state once a frame, each
// with the frame it happened in.
#pragma once

#include <cstdint>
#include <vector>

#include "core/game_core.hpp"
#include "machine/numbers.hpp"

namespace platform {

// The frames a second the PC-98's display refreshed at, which paced the
// game's frames there.
inline constexpr double kPc98FramesPerSecond = 56.42;

struct ChallengeResult {
    int16_t challenger = 0;    // nin
    int16_t mode = 0;          // ero: 0 Space, 1 keypad 1 and 2 in turn
    Extended power{0};         // hiki
    uint32_t hits = 0;         // pulls the charge screen applied
    uint64_t hit_frames = 0;   // frames from the first hit's to the launch's, both counted; 0 without a hit
    Extended launch_speed{0};  // modo as the ball left
    double point = 0.0;        // the score
    double best = 0.0;         // top, once this score was weighed
};

// Hits over frames at `frames_per_second`; 0 without a hit.
double hits_per_second(uint32_t hits, uint64_t frames, double frames_per_second);

class ChallengeLog {
public:
    // A log begins with its run, from the game's counts at its start.
    explicit ChallengeLog(const GameReading& start = {});

    // Called as frame `frames_done` + 1 begins (or once the run is over):
    // what the game counted in frame `frames_done` is taken in.
    void watch(const GameReading& game, uint64_t frames_done);

    const std::vector<ChallengeResult>& finished() const { return finished_; }
    // The challenge under way, while its ball is on the charge screen: its
    // hits so far and the frames from its first hit to the last one watched.
    bool charging() const { return !launched_; }
    uint32_t hits_so_far(const GameReading& game) const;
    uint64_t frames_so_far(uint64_t frames_done) const;

private:
    std::vector<ChallengeResult> finished_;
    uint32_t hits_before_ = 0;  // the run's hits when the challenge under way began
    uint64_t first_hit_ = 0;    // its first hit's frame; 0: none yet
    uint32_t launches_ = 0;
    uint32_t stops_ = 0;
    bool launched_ = false;
    ChallengeResult current_;
};

}  // namespace platform
