// Whole-game runs under watch: the keyboard fed from a key source frame by
// frame and, at every keyboard poll and page flip, a check of what must
// always hold of the game's state, from outside the scenes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/keyscript.hpp"
#include "game/game.hpp"
#include "machine/key_input.hpp"
#include "machine/numbers.hpp"

namespace invariants {

// Where the key events of a watched run come from.
class KeySource {
public:
    virtual ~KeySource() = default;
    // The next event due at or before `at`, if any: true and `event` set.
    virtual bool next(platform::Stamp at, platform::ScriptedEvent& event) = 0;
};

// Events fixed in advance, in stamp order (a parsed key script).
class ScriptedKeys final : public KeySource {
public:
    explicit ScriptedKeys(std::vector<platform::ScriptedEvent> events) : events_(std::move(events)) {}
    bool next(platform::Stamp at, platform::ScriptedEvent& event) override;

private:
    std::vector<platform::ScriptedEvent> events_;
    size_t next_ = 0;
};

// What a watched run saw.
struct Tally {
    uint64_t flips = 0;             // page flips run
    uint64_t launches[2] = {0, 0};  // balls launched on the charge screen, by mode
    uint64_t chars_read = 0;
    bool ended_by_game = false;  // closegraph came (ESC at the retry prompt)
};

// Checked at every keyboard poll and page flip:
// - the page index alternates: after n flips `active` is n mod 2;
// - `ero` is 0 or 1; `y` stays 320; `nin` is 1 to 32767 and only ever goes up
//   by one; `top` never falls; `hiki` is a level of the gauge over 12;
// - `m` stays 0 until the game closes graphics, and it closes them only
//   right after reading ESC, with `m` then 1;
// - before the launch the charge screen's ball never stands right of 380;
//   once right of it the ball moves by the launch speed (5 or more) alone;
// - `modo` is never negative;
// - the character buffer never holds more than 16.
class Checker final : public platform::KeyObserver {
public:
    Checker();

    // The game to watch, on the machine this checker observes.
    void watch(const Game& game) { game_ = &game; }
    bool key_taken(const platform::ScriptedEvent& event) override;
    bool frame_begun() override { return violation_.empty(); }
    bool polled(platform::Stamp at, const platform::Keyboard& keyboard) override;
    // After each frame: the page index has turned over at its flip.
    bool frame_run(uint64_t flips);
    // The game has returned, closing graphics.
    void game_ended();

    // The first broken invariant with where it broke; empty when none broke.
    const std::string& violation() const { return violation_; }
    const Tally& tally() const { return tally_; }

private:
    void observe(const platform::Keyboard& keyboard);
    void fail(const std::string& what);

    const Game* game_ = nullptr;
    Tally tally_;
    std::string violation_;
    const platform::Keyboard* keyboard_ = nullptr;
    platform::Stamp at_;
    int buffered_ = 0;              // characters in the buffer after the last event taken
    std::vector<int16_t> waiting_;  // the characters in the buffer, oldest first
    int16_t last_read_ = -1;        // the character getch took last
    bool read_since_last_look_ = false;
    int16_t nin_ = 1;
    double top_ = 0.0;
    Extended x_ = 380.0;
};

// Runs the whole game (run_challenges) on a fresh machine with the globals
// at `start`, watched by a Checker, the keys from `keys`, for at most
// `frames` frames. Returns the first broken invariant, empty if none; `end`,
// when given, gets the globals as the run left them.
std::string run_watched(KeySource& keys, uint64_t frames, Tally* tally = nullptr, const Globals& start = {},
                        Globals* end = nullptr);

}  // namespace invariants
