#include "game/globals.hpp"

int16_t y = 320;
int16_t m = 0;
int16_t ero = 0;
int16_t nin = 1;
long double x = 380.0L;
double top = 0.0;
int16_t active = 0;
long double hiki = 0.0L;
long double modo = 0.0L;
