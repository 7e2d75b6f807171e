// The game as a core its host drives, one frame at a call: the host hands in
// the key events of the next frame, steps one frame, and reads the page to
// put on screen and whether the run has ended. The core has no clock, no
// screen and no keyboard of its own: pacing, presenting and gathering input
// are the host's. Each core is a whole machine with the game's state on it,
// so any number of them run side by side in one process.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "machine/key_input.hpp"
#include "machine/keyboard.hpp"
#include "machine/numbers.hpp"
#include "machine/raster.hpp"
#include "machine/stamp.hpp"
#include "machine/trace.hpp"

namespace platform {

class Machine;

struct CoreOptions {
    // Told of every key event the keyboard takes in and of every page flip
    // (a recording listens here); may be null. An observer that fails ends
    // the run with status 2.
    KeyObserver* observer = nullptr;
    // False when the host has no screen to open: initgraph then fails, and
    // the game's first drawing call stops the run as the PC-98's graphics
    // library does, with its message on stdout and status 255.
    bool graphics = true;
};

// What the game has counted of its challenges (the charge screen's pulls and
// launches, the flight screen's stops and its last score), the shared state
// a challenge's figures come from, as the game left them, and whether the
// title screen is on.
// The game's screens, as its challenge goes through them; none before the
// first and after the last.
enum class GameScreen : uint8_t { none, title, level, charge, flight, retry };

struct GameReading {
    uint32_t hits = 0;
    uint32_t launches = 0;
    Extended launch_speed{0};
    uint32_t stops = 0;
    double point = 0.0;
    int16_t nin = 1;
    int16_t ero = 0;
    Extended hiki{0};
    double top = 0.0;
    bool on_title = false;                 // the title screen is on (from its first frame to the Return that ends it)
    GameScreen screen = GameScreen::none;  // the screen on, from its first frame to the end of its last
};

class GameCore {
public:
    explicit GameCore(const CoreOptions& options = {});
    ~GameCore();
    GameCore(const GameCore&) = delete;
    GameCore& operator=(const GameCore&) = delete;

    // The run's call trace, off until the host opens it (before the first
    // step, to have the whole run).
    Trace& trace();
    const Trace& trace() const;

    // The point of the run the next key event comes in at: the host stamps
    // the live keys it gathered with it.
    Stamp at() const;
    // Key events to take in, each at the first point of the run at or after
    // its stamp, as a key script plays them. Stamps must not go down from
    // one call to the next. Hand in, before each step, at least every event
    // stamped at or before the frame it runs (at().flip + 1); more may be
    // handed in ahead, a whole key script at once.
    void input(const ScriptedEvent& event);
    void input(std::span<const ScriptedEvent> events);
    // Every key held down let go (the host lost the keyboard's focus), at
    // the next point of the run; an observer sees each key's release.
    void release_all();
    // The live keys a host gathers, handed in at the next point of the run:
    // input({at(), event}) and release_all() as a KeySink.
    KeySink& live_keys();

    // Runs the next frame: the page flip that starts it, the scene's work
    // for it, up to the page flip after it, which waits for the next step.
    // Nothing once the run has ended.
    void step();
    // Frames run so far (page flips begun).
    uint64_t frames() const;

    // The page to put on screen now: the frame just run's drawing, which the
    // page flip the core waits at shows (before the first step the blank
    // page the first flip shows); once the run has ended, the page on show.
    const Page& page() const;
    // What the keyboard holds (keys down, characters waiting).
    const Keyboard& keyboard() const;

    // True once the game has ended the run (ESC at the retry prompt), or
    // the run stopped (no graphics, a trace or an observer that failed).
    bool ended() const;
    // The run's exit status once ended: 0 after the game's own end, 2 when
    // the trace or the observer could not be written, 255 without graphics.
    int status() const;
    // The game's counts and shared state now: after a step, or from an
    // observer as a page flip begins.
    GameReading reading() const;

private:
    class LiveKeys final : public KeySink {
    public:
        explicit LiveKeys(Machine& machine) : machine_(machine) {}
        void apply(const KeyEvent& event) override;
        void release_all() override;

    private:
        Machine& machine_;
    };
    struct Run;
    std::unique_ptr<Run> run_;
};

}  // namespace platform
