// The program around the game: the command line, the chosen host, the
// run, and how it ends.
#pragma once

namespace platform {

// Parses the command line, sets up the game's core and runs it on the
// chosen host.
// Returns the exit status: 0 after a normal end, 2 for bad input (nothing
// run), 255 when graphics could not be opened.
int run_program(int argc, char** argv);

}  // namespace platform
