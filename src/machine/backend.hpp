// The seam between the game's calls and where pixels go and key events come
// from: headless (scripted keys, no pacing) or a window.
#pragma once

#include "machine/key_input.hpp"
#include "machine/raster.hpp"
#include "machine/run_ended.hpp"

namespace platform {

class Backend {
public:
    virtual ~Backend() = default;
    Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // initgraph: false when graphics cannot be opened (the reason already
    // written to stderr).
    virtual bool open() = 0;
    // closegraph, or the end of the run.
    virtual void close() = 0;
    // setvisualpage: `page` is now the one on show. A window presents it here
    // (at the pace's next deadline).
    virtual void show(const Page& page) = 0;
    // Called just before every keyboard poll (kbhit, getch, pc98key) and at
    // the start of every page flip, with an input at the point of the run
    // reached: hand in the key events pending up to that point.
    virtual void take_events(KeyInput& input) = 0;
    // What the program says of the run beside the game's picture (the
    // kept bests, the hits a second): a window puts it in its title.
    virtual void caption(const char* /*text*/) {}
};

}  // namespace platform
