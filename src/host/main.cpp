/*
 * Hands the command line to the host and returns its result as the exit status.
 */
#include "host/program.hpp"

int main(int argc, char** argv) { return platform::run_program(argc, argv); }
