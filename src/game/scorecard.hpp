// What the game has counted of its challenges, kept as the screens count it,
// and which of its screens is on: the program around the game reads it
// between frames (a summary of a run, the kept bests, the page's offer of
// keys while a mode is picked, the page's name of the screen shown); the game
// only adds to it and marks the screen it goes to.
#pragma once

#include <cstdint>

#include "machine/numbers.hpp"

// The challenge's screens, in their order; none before the first and after
// the last.
enum class ScreenOn : uint8_t { none, title, level, charge, flight, retry };

struct Scorecard {
    uint32_t hits = 0;                 // pulls the charge screen applied, over the run
    uint32_t launches = 0;             // balls the charge screen let go
    Extended launch_speed{0};          // modo as the last ball left
    uint32_t stops = 0;                // balls the flight screen saw stop
    Double point = 0.0;                // the last ball's score
    ScreenOn screen = ScreenOn::none;  // the screen on now; the title's: the player picks the mode
};
