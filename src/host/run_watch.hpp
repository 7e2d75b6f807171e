// What the program watches of a run beside the game's own calls: the keys,
// for the recordings; the challenges, for the summary and the kept scores;
// and the caption beside the picture (the kept bests, the hits a second).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/challenge_log.hpp"
#include "host/scores_file.hpp"
#include "machine/backend.hpp"
#include "machine/key_input.hpp"

namespace platform {

class RunWatch final : public KeyObserver {
public:
    struct Settings {
        KeyObserver* recording = nullptr;  // --record, if given
        ScoreKeeper* keeper = nullptr;     // --scores, if given
        bool live_rate = false;            // --stats: the hits a second while charging
        double fps = 60.0;                 // the run's pace
    };
    // `caption`: the backend told of the caption; null for none.
    RunWatch(const Settings& settings, Backend* caption);

    void key_taken(const ScriptedEvent& event) override;
    void frame_begun() override;
    // Once the run is over: what its last frame counted.
    void finish();
    const ChallengeLog& log() const { return log_; }

private:
    void take_in();
    void update_caption();

    Settings settings_;
    Backend* caption_;
    GameReading game_;  // as the frame under way began
    ChallengeLog log_;
    uint64_t frames_done_ = 0;  // frames whose counts are taken in
    bool begun_ = false;
    size_t kept_ = 0;                // finished challenges handed to the keeper
    std::array<char, 256> shown_{};  // the caption as last sent
};

}  // namespace platform
