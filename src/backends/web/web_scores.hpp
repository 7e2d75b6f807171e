// The page told of each challenge as the game counted it (a row of the
// summary, and the whole summary once the run is over) and of the hits of
// the charge screen under way, for the page's bests, its table of the last
// challenges and its hits a second (scores.js); and of whether the title is
// on, the mode and the challenges played, for its offer of keys while a mode
// is picked or played (settings.js).
#pragma once

#include <cstdint>

#include "session/session.hpp"

namespace platform {

class WebScores final : public SessionWatcher {
public:
    explicit WebScores(double fps) : fps_(fps) {}

    void frame_counted(const Session& session) override { tell(session); }
    // The last frame's counts, and the summary.
    void run_over(const Session& session) override;

private:
    void tell(const Session& session);

    double fps_;
    size_t told_ = 0;              // finished challenges the page was told of
    uint32_t hits_shown_ = 0;      // the hits of the charge under way, as last told
    uint64_t frames_shown_ = 0;    // and its frames
    bool on_title_shown_ = false;  // the title on, the mode and the challenges played, as last told
    int16_t mode_shown_ = -1;
    int played_shown_ = 0;
    GameScreen screen_shown_ = GameScreen::none;  // and the screen on
};

}  // namespace platform
