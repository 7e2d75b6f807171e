// Run-ahead: the host shows, each frame, the picture a few frames on from
// the real one, played with the keys held now, so that a key shows on
// screen that many frames sooner than the game itself draws it. Each frame
// it runs the real frame, keeps the state, runs the frames ahead quietly
// (no trace, nothing told to a recording or to the scores), takes their
// picture and puts the state back: the game itself only ever plays the
// real frames.
#pragma once

#include "core/game_core.hpp"

namespace platform {

class RunAhead {
public:
    static constexpr int kMostFrames = 4;
    // `frames` ahead, 0 to kMostFrames; 0 shows the real frame.
    explicit RunAhead(int frames) : frames_(frames) {}

    // Runs the real frame and those ahead of it.
    void step(GameCore& core);
    // The page to show now: the last frame ahead, or before the first step
    // and once the run has ended, the core's own.
    const Page& page(const GameCore& core) const;

private:
    int frames_;
    bool ahead_ = false;  // page_ holds the frames ahead's picture
    CoreState state_;
    Page page_;
};

}  // namespace platform
