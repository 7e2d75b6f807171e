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
#include <string>
#include <vector>

#include "machine/key_input.hpp"
#include "machine/keyboard.hpp"
#include "machine/numbers.hpp"
#include "machine/raster.hpp"
#include "machine/stamp.hpp"
#include "machine/trace.hpp"

namespace platform {

class Machine;
class GameCore;
namespace state_file {
struct Parsed;
}

// A state of a whole run between two frames, for the very core it was taken
// of (run-ahead takes one every frame): a copy of the core's own memory, put
// back in place. Its room is taken at the first save and kept.
class CoreState {
public:
    CoreState();
    ~CoreState();
    CoreState(CoreState&&) noexcept;
    CoreState& operator=(CoreState&&) noexcept;
    bool empty() const { return data_ == nullptr; }
    // The frame the state was taken after.
    uint64_t frame() const;

private:
    friend class GameCore;
    struct Data;
    std::unique_ptr<Data> data_;
};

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

    // States, between two steps. What the host writes (the trace, a
    // recording, the scores) is no part of them.
    //
    // The whole run into `state`, which then loads into this core only;
    // at most some tens of microseconds. False, with the reason, when the
    // run cannot be kept so.
    bool save(CoreState& state, std::string& error) const;
    // Puts the run back as `state` has it; the frames then run on as they
    // did after the save. False, with the reason and the run untouched, for
    // a state of another core, or of a past whose keys have since been
    // played differently (a state of a later point, after an earlier one was
    // loaded and other keys played).
    bool load(const CoreState& state, std::string& error);

    // The run as bytes to keep in a file (see core/state_file.hpp): they
    // load into any core of the same version, in any process. The size of
    // the state now, at most state_file::kMaxBytes.
    size_t portable_size() const;
    // Writes the state into `into`, portable_size() bytes long; false with
    // the reason when the run has taken too many keys to be kept.
    bool save_portable(std::span<uint8_t> into, std::string& error);
    bool save_portable(std::vector<uint8_t>& into, std::string& error);
    // Loads a state saved by save_portable: the run is played again from its
    // start in a new machine, quietly, up to the state's frame, and takes
    // the place of this one only when it got there as the state says.
    // False, with the reason and the run untouched, for a state that is
    // damaged, cut short, too large, of another version, or does not play
    // to the point it names. A state this core saved itself lately (as a
    // frontend's run-ahead does every frame) loads in place, as load() does.
    bool load_portable(std::span<const uint8_t> bytes, std::string& error);

    // While quiet, the frames stepped write no trace and tell the observer
    // nothing: a host running frames ahead of time, or again, leaves its
    // trace and recording to the frames it really plays.
    void set_quiet(bool quiet);
    bool quiet() const { return quiet_; }

private:
    class LiveKeys final : public KeySink {
    public:
        explicit LiveKeys(GameCore& core) : core_(core) {}
        void apply(const KeyEvent& event) override;
        void release_all() override;

    private:
        GameCore& core_;
    };
    struct Run;
    struct Recent;
    std::unique_ptr<Run> make_run() const;
    uint64_t digest(const CoreState& state) const;
    void put_back(const CoreState& state);
    bool load_kept(const state_file::Parsed& parsed);
    bool play_again(const state_file::Parsed& parsed, std::string& error);
    void queue_pending(const state_file::Parsed& parsed);
    bool arrived(const state_file::Parsed& parsed);

    CoreOptions options_;
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<Run> run_;
    LiveKeys live_{*this};
    bool quiet_ = false;
    // The last states save_portable wrote, kept in place too, so that loading
    // one of them again needs no replay.
    std::unique_ptr<Recent> recent_;
};

}  // namespace platform
