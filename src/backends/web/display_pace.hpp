// The page's frame pace. The browser offers a display frame at the screen's
// own rate (60, 120, 144 Hz or whatever it is); the game's frames come at
// its rate on a fixed grid, origin + n periods, each shown at the display
// frame nearest its deadline: the first one less than half a display frame
// before it (the display frame measured as the time since the last one
// offered, half a game frame at most).
#pragma once

#include <cstdint>

namespace platform {

class DisplayPace {
public:
    explicit DisplayPace(double fps);

    // Whether the display frame that starts at `t` (milliseconds) shows the
    // game's next frame. The first one does, and starts the grid. A display
    // frame late past a deadline (a hidden tab, a stall) shows the frame
    // waiting and moves on to the first deadline still to come, so a stall
    // is never followed by a burst of frames.
    bool shows(double t);

private:
    double deadline(uint64_t n) const { return origin_ + static_cast<double>(n) * period_; }

    double period_;  // milliseconds
    bool started_ = false;
    double origin_ = 0;
    double last_offered_ = 0;  // the display frame before
    uint64_t next_ = 0;        // grid tick of the next frame's deadline
};

}  // namespace platform
