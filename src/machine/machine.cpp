#include "machine/machine.hpp"

#include <cstdio>
#include <cstring>

#include "machine/font.hpp"
#include "machine/keys.hpp"
#include "machine/screen.hpp"

namespace platform {

Machine::Machine(Trace& trace, KeyObserver* observer, bool graphics)
    : trace_(trace), observer_(observer), graphics_(graphics) {
    queue_.reserve(64);
}

void Machine::stop(int status) {
    if (stop_status_ == 0) stop_status_ = status;
}

void Machine::initgraph() {
    if (!running()) return;
    if (trace_.on()) trace_.call("initgraph");
    open_ = graphics_;
    active_ = 0;
    visual_ = 0;
    pages_[0].reset();
    pages_[1].reset();
}

void Machine::closegraph() {
    if (!running()) return;
    if (trace_.on()) trace_.call("closegraph");
    open_ = false;
}

bool Machine::graphics_missing() {
    // The BGI library's own stop when a drawing call comes without graphics.
    // A trace on stdout shows its lines so far first, in call order (a
    // failed write is reported as the run ends).
    trace_.flush();
    std::fputs("\nBGI Error: Graphics not initialized (use 'initgraph')\n", stdout);
    std::fflush(stdout);
    stop(255);
    return false;
}

void Machine::setactivepage(int16_t page) {
    // Only the page flip sets the active page, so its calls count the frames.
    if (!require_graphics()) return;
    // Events stamped past the last poll of the frame come in here, before
    // the next frame's first poll: poll index `polls_` is one past them all.
    take_events();
    if (observer_ != nullptr && !observer_->frame_begun()) stop(2);
    if (!running()) return;
    ++flips_;
    polls_ = 0;
    if (trace_.on()) trace_.call("setactivepage", page);
    active_ = page & 1;
}

void Machine::setvisualpage(int16_t page) {
    if (!require_graphics()) return;
    if (trace_.on()) trace_.call("setvisualpage", page);
    visual_ = page & 1;
}

void Machine::clearviewport() {
    if (!require_graphics()) return;
    if (trace_.on()) trace_.call("clearviewport");
    pages_[active_].clear();
}

void Machine::line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!require_graphics()) return;
    if (trace_.on()) trace_.call("line", x1, y1, x2, y2);
    pages_[active_].line(x1, y1, x2, y2);
}

void Machine::circle(int16_t cx, int16_t cy, int16_t r) {
    if (!require_graphics()) return;
    if (trace_.on()) trace_.call("circle", cx, cy, r);
    pages_[active_].circle(cx, cy, r);
}

void Machine::outtextxy(int16_t px, int16_t py, const char* text) {
    if (!require_graphics()) return;
    // Most texts are the same bytes every frame: each is decoded, drawn into
    // its strip and written out for the trace once.
    size_t length = 0;
    TextCache::Text* kept = pages_[active_].same_text(px, py, text, length);
    if (kept == nullptr) {
        const uint64_t hash = TextCache::hash(text, length);
        kept = length <= TextCache::kMaxBytes ? texts_.find({text, length}, hash) : nullptr;
        if (kept == nullptr) length += std::strlen(text + length);
    }
    if (trace_.on()) {
        if (kept != nullptr) {
            trace_.text_words(px, py, texts_.trace_words(*kept));
        } else {
            trace_.text(px, py, text);
        }
    }
    pages_[active_].text(px, py, text, length, kept);
}

void Machine::queue(const ScriptedEvent& event) {
    // Taken events make room for new ones before the queue would grow, so
    // its room is reused and a long run never grows it.
    if (queue_head_ > 0 && queue_.size() == queue_.capacity()) {
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(queue_head_));
        queue_head_ = 0;
    }
    queue_.push_back({event, false});
}

void Machine::queue_release_all(Stamp at) {
    queue({at, {KeyEvent::Kind::up, kNoScan, kNoChar}});
    queue_.back().release_all = true;
}

void Machine::save(Snapshot& into) const {
    into.pages = {pages_[0].pixels(), pages_[1].pixels()};
    into.active = active_;
    into.visual = visual_;
    into.open = open_;
    into.keyboard = keyboard_;
    const std::span<const Queued> waiting = pending();
    into.queue.assign(waiting.begin(), waiting.end());
    into.flips = flips_;
    into.polls = polls_;
    into.stop_status = stop_status_;
}

void Machine::load(const Snapshot& from) {
    pages_[0].assign(from.pages[0]);
    pages_[1].assign(from.pages[1]);
    active_ = from.active;
    visual_ = from.visual;
    open_ = from.open;
    keyboard_ = from.keyboard;
    // Within the room the queue already has, as a long run's queue stays.
    queue_.assign(from.queue.begin(), from.queue.end());
    queue_head_ = 0;
    flips_ = from.flips;
    polls_ = from.polls;
    stop_status_ = from.stop_status;
}

void Machine::take_events() {
    const Stamp now = at();
    if (observer_ != nullptr && !observer_->polled(now, keyboard_)) stop(2);
    KeyInput input(keyboard_, now, observer_);
    while (queue_head_ < queue_.size() && queue_[queue_head_].scripted.at <= now) {
        const Queued& next = queue_[queue_head_++];
        if (next.release_all)
            input.release_all();
        else
            input.apply(next.scripted.event);
    }
    if (!input.observed()) stop(2);
}

void Machine::before_poll() {
    take_events();
    ++polls_;
}

int16_t Machine::kbhit() {
    if (!running()) return 0;
    before_poll();
    if (!running()) return 0;
    int16_t r = keyboard_.has_char() ? -1 : 0;
    if (trace_.on()) trace_.call("kbhit", r);
    return r;
}

int16_t Machine::getch() {
    // The game calls getch only after kbhit has seen a character; on an empty
    // buffer it answers 0 rather than wait.
    if (!running()) return 0;
    before_poll();
    if (!running()) return 0;
    int16_t c = keyboard_.take_char();
    if (trace_.on()) trace_.call("getch", c);
    return c;
}

int16_t Machine::pc98key(int16_t function, int16_t value) {
    if (!running()) return 0;
    before_poll();
    if (!running()) return 0;
    int16_t r = 0;
    switch (function & 0xFF) {
        case kKeyInit:  // the key map is always sensed; nothing to start
            break;
        case kKeyGroupState: r = keyboard_.group(value & 0xFF); break;
        default:  // the game calls no other BIOS function
            break;
    }
    if (trace_.on()) trace_.call("pc98key", function, value, r);
    return r;
}

}  // namespace platform

void Screen::initgraph(int16_t* graphdriver, int16_t* graphmode, const char* /*pathtodriver*/) {
    // The one driver there is: PC-98 640 x 400, mode 0.
    machine_.initgraph();
    *graphdriver = 0;
    *graphmode = 0;
}

void Screen::closegraph() { machine_.closegraph(); }
void Screen::setactivepage(int16_t page) { machine_.setactivepage(page); }
void Screen::setvisualpage(int16_t page) { machine_.setvisualpage(page); }
void Screen::clearviewport() { machine_.clearviewport(); }
void Screen::line(Coord x1, Coord y1, Coord x2, Coord y2) {
    machine_.line(x1.value(), y1.value(), x2.value(), y2.value());
}
void Screen::circle(Coord cx, Coord cy, Coord r) { machine_.circle(cx.value(), cy.value(), r.value()); }
void Screen::outtextxy(Coord px, Coord py, const char* text) { machine_.outtextxy(px.value(), py.value(), text); }
int16_t Keys::kbhit() { return machine_.kbhit(); }
int16_t Keys::getch() { return machine_.getch(); }
int16_t Keys::pc98key(int16_t function, int16_t value) { return machine_.pc98key(function, value); }
