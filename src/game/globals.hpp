// The state that crosses scenes: nine globals, read and written directly.
#pragma once

#include <cstdint>

#include "machine/numbers.hpp"

extern int16_t y;       // the ball's height, 320; never changes
extern int16_t m;       // 1 once the player declines another go
extern int16_t ero;     // mode: 0 Space hammering, 1 keypad 1/2 in turn
extern int16_t nin;     // challenger number
extern Extended x;      // the ball on the charge screen
extern double top;      // best score since the program started
extern int16_t active;  // page index of flip_pages, 0 or 1
extern Extended hiki;   // pull of one hit, fixed on the power gauge
extern Extended modo;   // the ball's speed

// The nine as a fresh start of the program has them, for a host that runs the
// game again in the same process (the page's "play again" and its replays).
void reset_globals();
