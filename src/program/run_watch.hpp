// What the program makes of a run's challenges beside the game's picture:
// the kept scores, and the caption beside the picture (the kept bests, the
// hits a second).
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "program/scores_file.hpp"
#include "session/session.hpp"

namespace platform {

class RunWatch final : public SessionWatcher {
public:
    struct Settings {
        ScoreKeeper* keeper = nullptr;  // --scores, if given
        bool live_rate = false;         // --stats: the hits a second while charging
        double fps = 60.0;              // the run's pace
        // Told of the caption when it changes (the window's title); none
        // for a run without a window.
        std::function<void(const char*)> caption;
    };
    explicit RunWatch(Settings settings);

    void frame_counted(const Session& session) override;
    void run_over(const Session& session) override { keep(session.log()); }

private:
    void keep(const ChallengeLog& log);
    void update_caption(const Session& session);

    Settings settings_;
    size_t kept_ = 0;                // finished challenges handed to the keeper
    std::array<char, 256> shown_{};  // the caption as last sent
};

}  // namespace platform
