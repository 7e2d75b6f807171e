/*
 * Runs the game's loop on a second thread and passes control back and forth through turn_, under
 * one mutex. step() gives the game the turn and blocks until shown() has copied the page and given
 * it back, or until the run ends. As the host runs on only when it has the turn, page() and
 * ended() are read between steps without the lock.
 */
#include "backends/libretro/stepped_game.hpp"

#include "game/challenge.hpp"
#include "game/globals.hpp"
#include "host/run.hpp"
#include "machine/backend.hpp"
#include "machine/run_ended.hpp"
#include "machine/trace.hpp"

namespace platform {

namespace {

// The nine globals as the program starts with them.
void start_globals_afresh() {
    ::y = 320;
    m = 0;
    ero = 0;
    nin = 1;
    ::x = 380.0;
    top = 0.0;
    active = 0;
    hiki = 0.0;
    modo = 0.0;
}

}  // namespace

// The machine's backend on the game's thread.
class SteppedGame::Seam final : public Backend {
public:
    explicit Seam(SteppedGame& game) : game_(game) {}
    bool open() override { return true; }
    void close() override {}
    void show(const Page& page) override {
        if (!game_.shown(page)) throw RunEnded{0};
    }
    void take_events(KeyInput& input) override { game_.take_events(input); }

private:
    SteppedGame& game_;
};

SteppedGame::SteppedGame() = default;

SteppedGame::~SteppedGame() {
    // There is no thread to stop when step() was never called.
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // The game's wait tests turn_ alone, so stopping_ by itself would not let it go on.
        turn_ = Turn::game;
    }
    turn_changed_.notify_all();
    thread_.join();
}

Stamp SteppedGame::at() const {
    std::lock_guard lock(mutex_);
    return at_;
}

void SteppedGame::input(const ScriptedEvent& event) {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
}

void SteppedGame::step() {
    std::unique_lock lock(mutex_);
    if (ended_) return;
    // Set before the thread starts, or the wait below would find the host's turn and return at
    // once.
    turn_ = Turn::game;
    if (!started_) {
        started_ = true;
        start_globals_afresh();
        thread_ = std::thread(&SteppedGame::run_game_thread, this);
    } else {
        turn_changed_.notify_all();
    }
    turn_changed_.wait(lock, [this] { return turn_ == Turn::host; });
    ++frames_;
}

void SteppedGame::run_game_thread() {
    Seam seam(*this);
    Trace untraced;
    run_game(seam, untraced, nullptr, UINT64_MAX, run_challenges);
    std::lock_guard lock(mutex_);
    ended_ = true;
    turn_ = Turn::host;
    turn_changed_.notify_all();
}

bool SteppedGame::shown(const Page& page) {
    std::unique_lock lock(mutex_);
    // The first flip shows the blank page before any frame has run.
    if (++shown_ == 1) return true;
    page_ = page;
    // The first step returns at the second flip, so at() then gives {2, 0}.
    at_ = Stamp{shown_, 0};
    turn_ = Turn::host;
    turn_changed_.notify_all();
    turn_changed_.wait(lock, [this] { return turn_ == Turn::game; });
    return !stopping_;
}

void SteppedGame::take_events(KeyInput& input) {
    std::lock_guard lock(mutex_);
    // Stopping at the first event not yet due relies on the queue being in stamp order.
    while (!events_.empty() && events_.front().at <= input.at()) {
        input.apply(events_.front().event);
        events_.pop_front();
    }
}

}  // namespace platform
