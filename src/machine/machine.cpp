#include "machine/machine.hpp"

#include <cstdio>

#include "machine/font.hpp"
#include "machine/keys.hpp"
#include "machine/screen.hpp"

namespace platform {

namespace {
Machine* current = nullptr;

Machine& machine() { return *current; }
}  // namespace

Machine::Machine(Backend& backend, Trace& trace, uint64_t frame_limit, KeyObserver* observer)
    : backend_(backend), trace_(trace), frame_limit_(frame_limit), observer_(observer) {}

void Machine::initgraph() {
    if (trace_.on()) trace_.call("initgraph");
    open_ = backend_.open();
    active_ = 0;
    visual_ = 0;
    pages_[0].clear();
    pages_[1].clear();
}

void Machine::closegraph() {
    if (trace_.on()) trace_.call("closegraph");
    if (open_) backend_.close();
    open_ = false;
}

void Machine::require_graphics() {
    if (open_) return;
    // The BGI library's own stop when a drawing call comes without graphics.
    // A trace on stdout shows its lines so far first, in call order (a
    // failed write is reported as the run ends).
    trace_.flush();
    std::fputs("\nBGI Error: Graphics not initialized (use 'initgraph')\n", stdout);
    std::fflush(stdout);
    throw RunEnded{255};
}

void Machine::setactivepage(int16_t page) {
    // Only the page flip sets the active page, so its calls count the frames.
    require_graphics();
    // Events stamped past the last poll of the frame come in here, before
    // the next frame's first poll: poll index `polls_` is one past them all.
    take_events();
    if (observer_ != nullptr) observer_->frame_begun();
    if (flips_ == frame_limit_) throw RunEnded{0};
    ++flips_;
    polls_ = 0;
    if (trace_.on()) trace_.call("setactivepage", page);
    active_ = page & 1;
}

void Machine::setvisualpage(int16_t page) {
    require_graphics();
    if (trace_.on()) trace_.call("setvisualpage", page);
    visual_ = page & 1;
    backend_.show(pages_[visual_]);
}

void Machine::clearviewport() {
    require_graphics();
    if (trace_.on()) trace_.call("clearviewport");
    pages_[active_].clear();
}

void Machine::line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    require_graphics();
    if (trace_.on()) trace_.call("line", x1, y1, x2, y2);
    draw_line(pages_[active_], x1, y1, x2, y2);
}

void Machine::circle(int16_t cx, int16_t cy, int16_t r) {
    require_graphics();
    if (trace_.on()) trace_.call("circle", cx, cy, r);
    draw_circle(pages_[active_], cx, cy, r);
}

void Machine::outtextxy(int16_t px, int16_t py, const char* text) {
    require_graphics();
    if (trace_.on()) trace_.text(px, py, text);
    draw_text(pages_[active_], px, py, text);
}

void Machine::take_events() {
    KeyInput input(keyboard_, Stamp{flips_, polls_}, observer_);
    backend_.take_events(input);
}

void Machine::before_poll() {
    take_events();
    ++polls_;
}

int16_t Machine::kbhit() {
    before_poll();
    int16_t r = keyboard_.has_char() ? -1 : 0;
    if (trace_.on()) trace_.call("kbhit", r);
    return r;
}

int16_t Machine::getch() {
    // The game calls getch only after kbhit has seen a character; on an empty
    // buffer it answers 0 rather than wait.
    before_poll();
    int16_t c = keyboard_.take_char();
    if (trace_.on()) trace_.call("getch", c);
    return c;
}

int16_t Machine::pc98key(int16_t function, int16_t value) {
    before_poll();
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

MachineScope::MachineScope(Machine& m) : previous_(current) { current = &m; }
MachineScope::~MachineScope() { current = previous_; }

}  // namespace platform

void initgraph(int16_t* graphdriver, int16_t* graphmode, const char* /*pathtodriver*/) {
    // The one driver there is: PC-98 640 x 400, mode 0.
    platform::machine().initgraph();
    *graphdriver = 0;
    *graphmode = 0;
}

void closegraph() { platform::machine().closegraph(); }
void setactivepage(int16_t page) { platform::machine().setactivepage(page); }
void setvisualpage(int16_t page) { platform::machine().setvisualpage(page); }
void clearviewport() { platform::machine().clearviewport(); }
void line(Coord x1, Coord y1, Coord x2, Coord y2) {
    platform::machine().line(x1.value(), y1.value(), x2.value(), y2.value());
}
void circle(Coord cx, Coord cy, Coord r) { platform::machine().circle(cx.value(), cy.value(), r.value()); }
void outtextxy(Coord px, Coord py, const char* text) { platform::machine().outtextxy(px.value(), py.value(), text); }
int16_t kbhit() { return platform::machine().kbhit(); }
int16_t getch() { return platform::machine().getch(); }
int16_t pc98key(int16_t function, int16_t value) { return platform::machine().pc98key(function, value); }
