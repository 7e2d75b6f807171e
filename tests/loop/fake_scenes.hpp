#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fake {
// Challenges to play before the retry scene sets m.
extern int challenges_left;
// The scenes run, in order.
extern std::vector<std::string> log;
}  // namespace fake
