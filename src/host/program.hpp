// The program around the game: the command line, the chosen backend, the
// run, and how it ends.
#pragma once

namespace platform {

// Parses the command line, sets up the machine and runs `game` on it.
// Returns the exit status: 0 after a normal end, 2 for bad input (nothing
// run), 255 when graphics could not be opened.
int run_program(int argc, char** argv, void (*game)());

}  // namespace platform
