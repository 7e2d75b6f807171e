// What the program watches of a run beside the game's own calls: the keys,
// for the recordings; the challenges, for the summary and the kept scores;
// and the caption beside the picture (the kept bests, the hits a second).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/game_core.hpp"
#include "formats/challenge_log.hpp"
#include "machine/key_input.hpp"
#include "program/scores_file.hpp"

namespace platform {

class RunWatch final : public KeyObserver {
public:
    struct Settings {
        Recorder* recording = nullptr;  // --record, if given
        ScoreKeeper* keeper = nullptr;  // --scores, if given
        bool live_rate = false;         // --stats: the hits a second while charging
        double fps = 60.0;              // the run's pace
        // Told of the caption when it changes (the window's title); none
        // for a run without a window.
        std::function<void(const char*)> caption;
    };
    explicit RunWatch(Settings settings);
    // The core whose game is watched, from its first frame on.
    void watch_core(const GameCore& core);

    bool key_taken(const ScriptedEvent& event) override;
    bool frame_begun() override;
    // Once the run is over: what its last frame counted, and the end of
    // the recordings.
    void finish();
    const ChallengeLog& log() const { return log_; }

private:
    void take_in();
    void update_caption();

    Settings settings_;
    const GameCore* core_ = nullptr;
    GameReading game_;  // as the frame under way began
    ChallengeLog log_;
    uint64_t frames_done_ = 0;  // frames whose counts are taken in
    bool begun_ = false;
    size_t kept_ = 0;                // finished challenges handed to the keeper
    std::array<char, 256> shown_{};  // the caption as last sent
};

}  // namespace platform
