/*
 * Plays the whole game on a fresh machine and checks its globals from outside while it runs.
 * run_watched queues the events due for the coming frame, steps the driver and has the page index
 * checked, until the game returns, the machine stops, the frames run out or a check fails. The
 * Checker, given to the machine as its key observer, keeps its own copy of the character buffer
 * and the values it last saw, so each look compares the game with the look before it.
 */
#include "invariants.hpp"

#include <cmath>
#include <sstream>

#include "harness.hpp"
#include "machine/machine.hpp"
#include "machine/trace.hpp"

namespace invariants {

bool ScriptedKeys::next(platform::Stamp at, platform::ScriptedEvent& event) {
    // Only the head of the list is compared, so the events must be in stamp order: one stamped 2.0
    // behind one at 5.0 would wait until 5.0.
    if (next_ == events_.size() || at < events_[next_].at) return false;
    event = events_[next_++];
    return true;
}

Checker::Checker() { waiting_.reserve(platform::Keyboard::kBufferSize); }

void Checker::fail(const std::string& what) {
    // The first failure stays; its place is the last poll seen, even when frame_run finds it.
    if (!violation_.empty()) return;
    std::ostringstream where;
    where << "after flip " << at_.flip << " poll " << at_.poll;
    violation_ = where.str() + ": " + what;
}

// A level of the gauge is a multiple of 4 from 0 to 200, and the power
// factor is that level over 12, formed as the gauge forms it.
static bool is_gauge_factor(Extended h) {
    // The factor is 4k / 12, so three times it is k: level 100 gives 8.33, k 25 and level 100
    // again. The same division in Extended then allows an exact comparison.
    const double k = std::round(static_cast<double>(h * 3));
    // Written negated so that NaN is turned away too, before the cast to int.
    if (!(k >= 0 && k <= 50)) return false;
    const double level = 4 * static_cast<int>(k);
    return h == Extended(level) / 12;
}

void Checker::observe(const platform::Keyboard& keyboard) {
    const auto& [y, m, ero, nin, x, top, active, hiki, modo] = static_cast<const Globals&>(*game_);
    // What the game took out of the buffer since the last look: getch takes
    // the oldest character.
    read_since_last_look_ = false;
    // With three characters waiting here and one left in the keyboard, the two oldest were read.
    // This holds only while key_taken records each arrival.
    while (waiting_.size() > static_cast<size_t>(keyboard.buffered())) {
        last_read_ = waiting_.front();
        waiting_.erase(waiting_.begin());
        ++tally_.chars_read;
        read_since_last_look_ = true;
    }
    if (keyboard.buffered() > platform::Keyboard::kBufferSize) {
        fail("the buffer holds " + std::to_string(keyboard.buffered()) + " characters");
    }
    if (ero != 0 && ero != 1) fail("ero is " + std::to_string(ero));
    if (y != 320) fail("y is " + std::to_string(y));
    if (nin != nin_) {
        if (nin != nin_ + 1) fail("nin went from " + std::to_string(nin_) + " to " + std::to_string(nin));
        nin_ = nin;
    }
    if (nin < 1) fail("nin is " + std::to_string(nin));  // wrapped past 32767
    if (!(static_cast<double>(top) >= top_))
        fail("top fell from " + std::to_string(top_) + " to " + std::to_string(static_cast<double>(top)));
    top_ = static_cast<double>(top);
    if (!is_gauge_factor(hiki)) fail("hiki is " + std::to_string(static_cast<double>(hiki)));
    if (!(modo >= 0)) fail("modo is " + std::to_string(static_cast<double>(modo)));
    if (x != x_) {
        if (x > 380) {
            // Right of the post only once launched, and then by the launch
            // speed alone, which is at least 5.
            if (!(modo >= 5)) {
                fail("the ball stands at " + std::to_string(static_cast<double>(x)) + " with speed " +
                     std::to_string(static_cast<double>(modo)) + ", right of 380 before the launch");
            }
            if (x_ > 380 && x != x_ + modo) fail("the launched ball moved by other than its speed");
            // A failed check above does not return, so ero is tested again before it indexes the
            // two counters.
            if (x_ <= 380 && (ero == 0 || ero == 1)) ++tally_.launches[ero];
        }
        x_ = x;
    }
}

bool Checker::polled(platform::Stamp at, const platform::Keyboard& keyboard) {
    at_ = at;
    keyboard_ = &keyboard;
    observe(keyboard);
    buffered_ = keyboard.buffered();
    if (game_->m != 0) fail("m is " + std::to_string(game_->m) + " while the game goes on");
    if (game_->active != static_cast<int16_t>(at.flip % 2)) {
        fail("active is " + std::to_string(game_->active) + " after " + std::to_string(at.flip) + " flips");
    }
    return violation_.empty();
}

bool Checker::key_taken(const platform::ScriptedEvent& event) {
    // Only growth of the buffer counts as an arrival; an event that adds no character leaves the
    // copy alone.
    if (keyboard_->buffered() > buffered_) waiting_.push_back(event.event.code);
    buffered_ = keyboard_->buffered();
    if (buffered_ > platform::Keyboard::kBufferSize) fail("the buffer overflowed");
    return violation_.empty();
}

bool Checker::frame_run(uint64_t flips) {
    // flip_pages turns the page index over at each flip.
    if (game_->active != static_cast<int16_t>(flips % 2)) {
        fail("page index " + std::to_string(game_->active) + " after flip " + std::to_string(flips));
    }
    return violation_.empty();
}

void Checker::game_ended() {
    tally_.ended_by_game = true;
    // One more look takes in what was read since the last poll, so the ESC test below sees the
    // final read.
    if (keyboard_ != nullptr) observe(*keyboard_);
    if (game_->m != 1) fail("graphics closed with m " + std::to_string(game_->m));
    if (!read_since_last_look_ || last_read_ != 27) fail("graphics closed without ESC just read");
}

std::string run_watched(KeySource& keys, uint64_t frames, Tally* tally, const Globals& start, Globals* end) {
    Checker checker;
    platform::Trace trace;
    platform::Machine machine(trace, &checker);
    Game game(machine, start);
    checker.watch(game);
    Scene main = game.run_challenges();
    FrameDriver driver(main);
    while (!driver.done() && !machine.stopped() && machine.flips() < frames) {
        // The keys of the frame about to run, and any stamped past its polls.
        platform::ScriptedEvent event;
        while (keys.next(platform::Stamp{machine.flips() + 1, UINT32_MAX}, event)) machine.queue(event);
        driver.step();
        if (!machine.stopped() && !driver.done() && !checker.frame_run(machine.flips())) break;
    }
    // A run cut short by the frame limit or a stop is not held to the rules of the ending.
    if (driver.done() && !machine.stopped()) checker.game_ended();
    if (tally != nullptr) {
        *tally = checker.tally();
        tally->flips = machine.flips();
    }
    if (end != nullptr) *end = game;
    return checker.violation();
}

}  // namespace invariants
