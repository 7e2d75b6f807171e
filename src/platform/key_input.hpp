// Where key events enter the machine's keyboard. Every backend hands in its
// events through a KeyInput made for the point of the run reached, so a
// recording sees exactly what the keyboard took in, and when.
#pragma once

#include <vector>

#include "platform/keyboard.hpp"
#include "platform/keyscript.hpp"

namespace platform {

class Recorder;

class KeyInput {
public:
    // `recorder` may be null: nothing is recorded.
    KeyInput(Keyboard& keyboard, Stamp at, Recorder* recorder)
        : keyboard_(keyboard), at_(at), recorder_(recorder) {}

    // The point of the run the events come in at.
    Stamp at() const { return at_; }
    // What the keyboard holds, for a backend that watches it.
    const Keyboard& keyboard() const { return keyboard_; }
    void apply(const KeyEvent& event);
    // Releases every key held down (focus lost); recorded as the release of
    // each of them, so a replay lets go of the same keys.
    void release_all();

private:
    Keyboard& keyboard_;
    Stamp at_;
    Recorder* recorder_;
};

// A key script played into the keyboard: each event goes in at the first
// point of the run at or after its stamp.
class ScriptFeed {
public:
    explicit ScriptFeed(std::vector<ScriptedEvent> events) : events_(std::move(events)) {}

    void feed(KeyInput& input);

private:
    std::vector<ScriptedEvent> events_;
    size_t next_ = 0;
};

}  // namespace platform
