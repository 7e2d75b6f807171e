// Where key events enter the machine's keyboard, so that a recording sees
// exactly what the keyboard took in, and when.
#pragma once

#include "machine/keyboard.hpp"
#include "machine/stamp.hpp"

namespace platform {

// Told of every key event the keyboard takes in, with the point of the run
// it came in at, of every keyboard poll and of every page flip: a recording
// listens here. Each answers false when it failed (a recording that cannot
// be written), and the run then stops.
class KeyObserver {
public:
    virtual ~KeyObserver() = default;
    virtual bool key_taken(const ScriptedEvent& event) = 0;
    // As each page flip begins.
    virtual bool frame_begun() = 0;
    // Before each keyboard poll and each page flip, before the events due
    // there come in.
    virtual bool polled(Stamp /*at*/, const Keyboard& /*keyboard*/) { return true; }
};

// Where a host hands in the key events it gathers, at the point of the run
// reached.
class KeySink {
public:
    virtual ~KeySink() = default;
    virtual void apply(const KeyEvent& event) = 0;
    // Releases every key held down (focus lost); observed as the release of
    // each of them, so a replay lets go of the same keys.
    virtual void release_all() = 0;
};

// The keyboard taking events in at one point of the run.
class KeyInput final : public KeySink {
public:
    // `observer` may be null: nobody listens.
    KeyInput(Keyboard& keyboard, Stamp at, KeyObserver* observer) : keyboard_(keyboard), at_(at), observer_(observer) {}

    void apply(const KeyEvent& event) override;
    void release_all() override;
    // False once the observer has failed.
    bool observed() const { return observed_; }

private:
    Keyboard& keyboard_;
    Stamp at_;
    KeyObserver* observer_;
    bool observed_ = true;
};

}  // namespace platform
