// One run of the game as every host drives it: the core, the recordings
// told of its keys and frames, and the challenges the game finishes,
// counted frame by frame for the summary, the kept scores and what the host
// shows beside the picture. A host's frame is then: the keys that came in,
// core().step(), core().page() on screen, until over().
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "core/game_core.hpp"
#include "formats/challenge_log.hpp"
#include "machine/key_input.hpp"

namespace platform {

class Session;

// What a host makes of the game's counts beside its picture: the kept
// scores and the window's caption, the page's table of challenges.
class SessionWatcher {
public:
    virtual ~SessionWatcher() = default;
    // As each frame begins, once the session has taken in what the frame
    // before counted.
    virtual void frame_counted(const Session& session) = 0;
    // Once the run is over, its last frame's counts taken in.
    virtual void run_over(const Session& session) = 0;
};

class Session final : public KeyObserver {
public:
    struct Settings {
        bool graphics = true;                                    // as CoreOptions::graphics
        uint64_t frames = std::numeric_limits<uint64_t>::max();  // the host's limit (--frames)
        // Told of every key event and frame before anything else, in this
        // order (a recording, the kept scores' session); one that fails
        // ends the run.
        std::vector<KeyObserver*> recordings;
        SessionWatcher* watcher = nullptr;
    };
    // A session with no recording and no watcher (the libretro core's,
    // whose frontend keeps its own) counts nothing: its core has no
    // observer.
    explicit Session(Settings settings);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    GameCore& core() { return core_; }
    const GameCore& core() const { return core_; }

    // The run replays a key script that ends where its recorded run did
    // (`end`, its end line): it stops there too, if before the limit.
    void ends_at(std::optional<uint64_t> end);
    // The frame the run stops at unless the game ends first.
    uint64_t frames() const { return frames_; }
    // The game has ended or the run has reached its last frame.
    bool over() const { return core_.ended() || core_.frames() >= frames_; }

    const ChallengeLog& log() const { return log_; }
    // The game's counts as the frame under way began.
    const GameReading& game() const { return game_; }
    // Frames whose counts are taken in.
    uint64_t frames_done() const { return frames_done_; }

    // Once the run is over: its last frame's counts taken in, the watcher
    // told.
    void finish();

    bool key_taken(const ScriptedEvent& event) override;
    bool frame_begun() override;

private:
    void take_in();

    Settings settings_;
    uint64_t frames_;
    ChallengeLog log_;
    GameReading game_;
    uint64_t frames_done_ = 0;
    bool begun_ = false;
    GameCore core_;  // last: it tells the parts above from its first step
};

}  // namespace platform
