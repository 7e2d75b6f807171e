#include "program/program.hpp"

// Where the window's library has a start of its own (SDL's WinMain on
// Windows, which hands main the command line in UTF-8), main is that.
#if RENDA98_WINDOW
#include <SDL_main.h>
#endif

int main(int argc, char** argv) { return platform::run_program(argc, argv); }
