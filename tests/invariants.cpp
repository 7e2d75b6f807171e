#include "invariants.hpp"

#include <cmath>
#include <sstream>

#include "game/challenge.hpp"
#include "game/globals.hpp"
#include "harness.hpp"
#include "machine/machine.hpp"
#include "machine/trace.hpp"

namespace invariants {

bool ScriptedKeys::next(platform::Stamp at, platform::KeyEvent& event) {
    if (next_ == events_.size() || at < events_[next_].at) return false;
    event = events_[next_++].event;
    return true;
}

CheckingBackend::CheckingBackend(KeySource& keys) : keys_(keys) { waiting_.reserve(platform::Keyboard::kBufferSize); }

void CheckingBackend::fail(const std::string& what) {
    if (!violation_.empty()) return;
    std::ostringstream where;
    where << "after flip " << at_.flip << " poll " << at_.poll;
    violation_ = where.str() + ": " + what;
}

// A level of the gauge is a multiple of 4 from 0 to 200, and the power
// factor is that level over 12, formed as the gauge forms it.
static bool is_gauge_factor(Extended h) {
    const double k = std::round(static_cast<double>(h * 3));
    if (!(k >= 0 && k <= 50)) return false;
    const double level = 4 * static_cast<int>(k);
    return h == Extended(level) / 12;
}

void CheckingBackend::observe(const platform::Keyboard& keyboard) {
    // What the game took out of the buffer since the last look: getch takes
    // the oldest character.
    read_since_last_look_ = false;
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
    if (::y != 320) fail("y is " + std::to_string(::y));
    if (nin != nin_) {
        if (nin != nin_ + 1) fail("nin went from " + std::to_string(nin_) + " to " + std::to_string(nin));
        nin_ = nin;
    }
    if (nin < 1) fail("nin is " + std::to_string(nin));  // wrapped past 32767
    if (!(top >= top_)) fail("top fell from " + std::to_string(top_) + " to " + std::to_string(top));
    top_ = top;
    if (!is_gauge_factor(hiki)) fail("hiki is " + std::to_string(static_cast<double>(hiki)));
    if (!(modo >= 0)) fail("modo is " + std::to_string(static_cast<double>(modo)));
    if (::x != x_) {
        if (::x > 380) {
            // Right of the post only once launched, and then by the launch
            // speed alone, which is at least 5.
            if (!(modo >= 5)) {
                fail("the ball stands at " + std::to_string(static_cast<double>(::x)) + " with speed " +
                     std::to_string(static_cast<double>(modo)) + ", right of 380 before the launch");
            }
            if (x_ > 380 && ::x != x_ + modo) fail("the launched ball moved by other than its speed");
            if (x_ <= 380 && (ero == 0 || ero == 1)) ++tally_.launches[ero];
        }
        x_ = ::x;
    }
}

void CheckingBackend::take_events(platform::KeyInput& input) {
    const platform::Stamp at = input.at();
    const platform::Keyboard& keyboard = input.keyboard();
    at_ = at;
    keyboard_ = &keyboard;
    observe(keyboard);
    if (m != 0) fail("m is " + std::to_string(m) + " while the game goes on");
    if (active != static_cast<int16_t>(at.flip % 2)) {
        fail("active is " + std::to_string(active) + " after " + std::to_string(at.flip) + " flips");
    }
    platform::KeyEvent event;
    while (keys_.next(at, event)) {
        const int before = keyboard.buffered();
        input.apply(event);
        if (keyboard.buffered() > before) waiting_.push_back(event.code);
    }
    if (keyboard.buffered() > platform::Keyboard::kBufferSize) fail("the buffer overflowed");
    if (!violation_.empty()) throw platform::RunEnded{1};
}

void CheckingBackend::show(const platform::Page&) {
    // setvisualpage comes after flip_pages has turned the page index over.
    if (active != static_cast<int16_t>((at_.flip + 1) % 2)) {
        fail("page " + std::to_string(active) + " shown at flip " + std::to_string(at_.flip + 1));
    }
    tally_.flips = at_.flip + 1;
    if (!violation_.empty()) throw platform::RunEnded{1};
}

void CheckingBackend::close() {
    tally_.ended_by_game = true;
    if (keyboard_ != nullptr) observe(*keyboard_);
    if (m != 1) fail("graphics closed with m " + std::to_string(m));
    if (!read_since_last_look_ || last_read_ != 27) fail("graphics closed without ESC just read");
    if (!violation_.empty()) throw platform::RunEnded{1};
}

std::string run_watched(KeySource& keys, uint64_t frames, Tally* tally) {
    harness::reset_globals();
    CheckingBackend checker(keys);
    platform::Trace trace;
    platform::Machine machine(checker, trace, frames);
    {
        platform::MachineScope scope(machine);
        try {
            run_challenges();
        } catch (const platform::RunEnded&) {
        }
    }
    if (tally != nullptr) *tally = checker.tally();
    return checker.violation();
}

}  // namespace invariants
