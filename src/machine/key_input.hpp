// Where key events enter the machine's keyboard. Every backend hands in its
// events through a KeyInput made for the point of the run reached, so a
// recording sees exactly what the keyboard took in, and when.
#pragma once

#include <cstddef>
#include <vector>

#include "machine/keyboard.hpp"
#include "machine/stamp.hpp"

namespace platform {

// Told of every key event the keyboard takes in, with the point of the run
// it came in at, and of every page flip: a recording listens here.
class KeyObserver {
public:
    virtual ~KeyObserver() = default;
    virtual void key_taken(const ScriptedEvent& event) = 0;
    // As each page flip begins.
    virtual void frame_begun() = 0;
};

class KeyInput {
public:
    // `observer` may be null: nobody listens.
    KeyInput(Keyboard& keyboard, Stamp at, KeyObserver* observer) : keyboard_(keyboard), at_(at), observer_(observer) {}

    // The point of the run the events come in at.
    Stamp at() const { return at_; }
    // What the keyboard holds, for a backend that watches it.
    const Keyboard& keyboard() const { return keyboard_; }
    void apply(const KeyEvent& event);
    // Releases every key held down (focus lost); observed as the release of
    // each of them, so a replay lets go of the same keys.
    void release_all();

private:
    Keyboard& keyboard_;
    Stamp at_;
    KeyObserver* observer_;
};

// A key script played into the keyboard: each event goes in at the first
// point of the run at or after its stamp.
class ScriptFeed {
public:
    explicit ScriptFeed(std::vector<ScriptedEvent> events) : events_(std::move(events)) {}

    void feed(KeyInput& input);

private:
    std::vector<ScriptedEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace platform
