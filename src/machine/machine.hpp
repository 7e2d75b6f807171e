// The machine the game runs on: two graphics pages, the keyboard and the
// trace. It has no screen, no clock and no keyboard of its own: the key
// events come from its queue, each at the point of the run its stamp names,
// and the host puts the pages on show.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "machine/key_input.hpp"
#include "machine/keyboard.hpp"
#include "machine/raster.hpp"
#include "machine/redrawn_page.hpp"
#include "machine/stamp.hpp"
#include "machine/text_cache.hpp"
#include "machine/trace.hpp"

namespace platform {

class Machine {
public:
    struct Queued {
        ScriptedEvent scripted;
        bool release_all = false;
    };
    // The machine's whole state between two frames, to be put back into the
    // same machine: both pages, the keyboard, the events still to come and
    // the counts. Its room is kept from one save to the next.
    struct Snapshot {
        std::array<Page, 2> pages;
        int active = 0;
        int visual = 0;
        bool open = false;
        Keyboard keyboard;
        std::vector<Queued> queue;
        uint64_t flips = 0;
        uint32_t polls = 0;
        int stop_status = 0;
    };

    // `observer`, when given, is told of every key event the keyboard takes
    // in, of every poll and of every page flip. `graphics`: whether
    // initgraph finds a screen to open.
    Machine(Trace& trace, KeyObserver* observer = nullptr, bool graphics = true);

    void initgraph();
    void closegraph();
    void setactivepage(int16_t page);
    void setvisualpage(int16_t page);
    void clearviewport();
    void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    void circle(int16_t cx, int16_t cy, int16_t r);
    void outtextxy(int16_t px, int16_t py, const char* text);
    int16_t kbhit();
    int16_t getch();
    int16_t pc98key(int16_t function, int16_t value);

    // Key events to take in, each at the first point of the run at or after
    // its stamp; stamps in order.
    void queue(const ScriptedEvent& event);
    // Every key held let go at `at`, each seen by the observer as its release.
    void queue_release_all(Stamp at);
    // The point of the run the next key event comes in at.
    Stamp at() const { return {flips_, polls_}; }
    // The events queued and not yet taken in, in order.
    std::span<const Queued> pending() const { return std::span(queue_).subspan(queue_head_); }

    void save(Snapshot& into) const;
    void load(const Snapshot& from);
    // Forgets the events queued and not yet taken in.
    void clear_queue() {
        queue_.clear();
        queue_head_ = 0;
    }

    uint64_t flips() const { return flips_; }
    // Each page as the calls on it have drawn it.
    const Page& page(int index) const { return pages_[index & 1].pixels(); }
    // The page drawn on now, and the one on show.
    const Page& active_page() const { return pages_[active_].pixels(); }
    const Page& visual_page() const { return pages_[visual_].pixels(); }
    const Keyboard& keyboard() const { return keyboard_; }

    // Whether the run was stopped from inside a call (no graphics, a trace
    // or an observer that could not be written); from then on every call
    // does nothing and answers 0, until the host ends the run.
    bool stopped() const { return stop_status_ != 0; }
    int stop_status() const { return stop_status_; }

private:
    // True when the call may go on; a trace that could not be written stops
    // the run here.
    bool running() {
        if (trace_.failed()) stop(2);
        return !stopped();
    }
    // True when graphics are open; otherwise the BGI library's own stop.
    bool require_graphics() { return running() && (open_ || graphics_missing()); }
    bool graphics_missing();
    void stop(int status);
    void take_events();
    void before_poll();

    Trace& trace_;
    KeyObserver* observer_;
    bool graphics_;
    TextCache texts_;
    // Drawn when looked at: a look changes nothing of what a page shows.
    mutable RedrawnPage pages_[2]{RedrawnPage(texts_), RedrawnPage(texts_)};
    int active_ = 0;
    int visual_ = 0;
    bool open_ = false;
    Keyboard keyboard_;
    std::vector<Queued> queue_;
    size_t queue_head_ = 0;
    uint64_t flips_ = 0;  // page flips begun
    uint32_t polls_ = 0;  // keyboard polls since the last flip
    int stop_status_ = 0;
};

}  // namespace platform
