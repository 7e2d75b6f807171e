// The machine the game runs on: two graphics pages, the keyboard and the
// trace, served by one backend. The game's free calls (screen.hpp, keys.hpp)
// act on the machine in force, set for the length of a run by MachineScope.
#pragma once

#include <cstdint>

#include "machine/backend.hpp"
#include "machine/keyboard.hpp"
#include "machine/raster.hpp"
#include "machine/trace.hpp"

namespace platform {

class Machine {
public:
    // `frame_limit`: the run ends as page flip frame_limit + 1 begins.
    // `observer`, when given, is told of every key event the keyboard takes
    // in and of every page flip.
    Machine(Backend& backend, Trace& trace, uint64_t frame_limit, KeyObserver* observer = nullptr);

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

    bool graphics_open() const { return open_; }
    uint64_t flips() const { return flips_; }
    const Page& page(int index) const { return pages_[index & 1]; }

private:
    void require_graphics();
    void take_events();
    void before_poll();

    Backend& backend_;
    Trace& trace_;
    uint64_t frame_limit_;
    KeyObserver* observer_;
    Page pages_[2];
    int active_ = 0;
    int visual_ = 0;
    bool open_ = false;
    Keyboard keyboard_;
    uint64_t flips_ = 0;  // page flips begun
    uint32_t polls_ = 0;  // keyboard polls since the last flip
};

// Makes `machine` the one the game's calls act on, for the scope's life.
class MachineScope {
public:
    explicit MachineScope(Machine& machine);
    ~MachineScope();
    MachineScope(const MachineScope&) = delete;
    MachineScope& operator=(const MachineScope&) = delete;

private:
    Machine* previous_;
};

}  // namespace platform
