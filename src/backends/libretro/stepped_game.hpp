// The game stepped one frame at a call, the shape the libretro core drives:
// hand in the key events of the next frame, step, read the page to show and
// whether the run has ended. The game owns its loop, so it runs on a thread
// of its own that waits at every page flip for the next step; only one runs
// at a time, and the game's globals start afresh with each.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "machine/key_input.hpp"
#include "machine/raster.hpp"
#include "machine/stamp.hpp"

namespace platform {

class SteppedGame {
public:
    SteppedGame();
    // Stops the game wherever it is.
    ~SteppedGame();
    SteppedGame(const SteppedGame&) = delete;
    SteppedGame& operator=(const SteppedGame&) = delete;

    // The point of the run the next key event comes in at.
    Stamp at() const;
    // A key event to take in at the first point of the run at or after its
    // stamp; stamps never go down.
    void input(const ScriptedEvent& event);
    // Runs the next frame, up to the page flip after it; nothing once the
    // run has ended.
    void step();
    // Frames run so far.
    uint64_t frames() const { return frames_; }
    // The frame just run's drawing, which the page flip the game waits at
    // shows; blank before the first step.
    const Page& page() const { return page_; }
    bool ended() const { return ended_; }

private:
    class Seam;
    enum class Turn : uint8_t { host, game };

    void run_game_thread();
    // On the game's thread: the page on show; from the second one on, the
    // host's turn until the next step. False when the host stops the game
    // instead.
    bool shown(const Page& page);
    // On the game's thread: the events due by the point `input` is at.
    void take_events(KeyInput& input);

    mutable std::mutex mutex_;
    std::condition_variable turn_changed_;
    Turn turn_ = Turn::host;
    bool stopping_ = false;
    bool ended_ = false;
    bool started_ = false;
    uint64_t frames_ = 0;
    uint64_t shown_ = 0;  // pages the game has shown
    Stamp at_{};
    std::deque<ScriptedEvent> events_;
    Page page_;
    std::thread thread_;
};

}  // namespace platform
