/*
 * Starts the program with run_challenges as the game for the host to run.
 */
#include "game/challenge.hpp"
#include "host/program.hpp"

int main(int argc, char** argv) { return platform::run_program(argc, argv, run_challenges); }
