// The graphics calls the game makes: the PC-98 BGI library's pages, lines,
// circles and text, at their default settings, on the machine it runs on.
#pragma once

#include <cstdint>

#include "machine/numbers.hpp"

namespace platform {
class Machine;
}

class Screen {
public:
    explicit Screen(platform::Machine& machine) : machine_(machine) {}

    void initgraph(int16_t* graphdriver, int16_t* graphmode, const char* pathtodriver);
    void closegraph();
    void setactivepage(int16_t page);
    void setvisualpage(int16_t page);
    void clearviewport();
    void line(Coord x1, Coord y1, Coord x2, Coord y2);
    void circle(Coord x, Coord y, Coord radius);
    void outtextxy(Coord x, Coord y, const char* text);

private:
    platform::Machine& machine_;
};
