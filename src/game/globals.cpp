/*
 * Defines the globals the scenes share; reset_globals repeats their starting values, and the two
 * lists must stay equal for a rerun to begin like a fresh start.
 */
#include "game/globals.hpp"

int16_t y = 320;
int16_t m = 0;
int16_t ero = 0;
int16_t nin = 1;
Extended x = 380.0;
double top = 0.0;
int16_t active = 0;
Extended hiki = 0.0;
Extended modo = 0.0;

void reset_globals() {
    y = 320;
    m = 0;
    ero = 0;
    nin = 1;
    x = 380.0;
    top = 0.0;
    active = 0;
    hiki = 0.0;
    modo = 0.0;
}
