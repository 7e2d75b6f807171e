// libFuzzer target: the whole game, headless, fed key events decoded from
// arbitrary bytes, with its invariants watched.
#include <cstdio>
#include <cstdlib>

#include "game_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = fuzzcheck::check_game(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "game invariant broken: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
