// The page's frame pace. The browser offers a display frame at the screen's
// own rate (60, 120, 144 Hz or whatever it is); the game's frames come at
// its rate on a fixed grid, origin + n periods, each run at the display
// frame nearest its deadline: the first one less than half a display frame
// before it (the display frame measured as the time since the last one
// offered, half a game frame at most). A game faster than the screen runs
// as many frames in a display frame as deadlines came, and the last of them
// is the one shown.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

class DisplayPace {
public:
    explicit DisplayPace(double fps);

    // How many game frames the display frame that starts at `t`
    // (milliseconds) runs. The first one runs one, and starts the grid. A
    // display frame a little late runs the frames due since, so that the
    // game keeps its rate, each taking the keys of its own period (a busy
    // machine's display frame of a tenth of a second loses no key pressed
    // in it); one later than kStall of the screen's own and than
    // kStallAtLeast (a hidden tab, a stall) runs the frame waiting and moves
    // on to the first deadline still to come, so a stall is never followed
    // by a burst of frames.
    uint64_t frames_at(double t);

    // Starts the grid with the game's first frame, run at `t` outside any
    // display frame (as the page starts, not to wait for one): the display
    // frame after it is not measured from it.
    void start_at(double t);

    // The deadline of frame `i` (from 0) of the `due` that the last
    // frames_at (or start_at) ran: the keys that came by then are the ones
    // that frame takes in, so that several frames in one display frame each
    // see the keys of their own period. After a stall the one frame run
    // takes those of the stall.
    double deadline_of(uint64_t i, uint64_t due) const { return deadline(last_due_ + 1 + i - due); }

private:
    static constexpr double kStall = 4;           // display frames of the screen's own
    static constexpr double kStallAtLeast = 250;  // milliseconds
    static constexpr size_t kRecent = 15;         // display frames the screen's own is the median of

    // Takes in a display frame's length: the screen's own is the median of
    // the recent ones, so that neither a late one nor a quick one after it
    // (a busy machine's catching up) is taken for the screen's.
    void note_display_frame(double length);

    double deadline(uint64_t n) const { return origin_ + static_cast<double>(n) * period_; }

    double period_;  // milliseconds
    bool started_ = false;
    double origin_ = 0;
    bool offered_ = false;                  // whether a display frame came before
    double last_offered_ = 0;               // the display frame before
    std::array<double, kRecent> recent_{};  // the last display frames' lengths, a ring
    size_t seen_ = 0;                       // display frames measured
    double screen_frame_ = 0;               // the screen's own: the median of the recent
    uint64_t next_ = 0;                     // grid tick of the next frame's deadline
    uint64_t last_due_ = 0;                 // grid tick of the last frame run's deadline
};

}  // namespace platform
