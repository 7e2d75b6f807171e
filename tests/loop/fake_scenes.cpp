// Stand-in scenes for testing the challenge loop on its own: each runs one
// frame; the retry scene quits after a set number of challenges.
#include "fake_scenes.hpp"

#include "game/flip_pages.hpp"
#include "game/globals.hpp"
#include "game/scenes.hpp"
#include "machine/screen.hpp"

namespace fake {
int challenges_left = 1;
std::vector<std::string> log;
}  // namespace fake

namespace {
void one_frame(const char* name) {
    fake::log.emplace_back(name);
    flip_pages();
    line(0, 0, 10, 10);
}
}  // namespace

void game_title() { one_frame("title"); }
void game_level() { one_frame("level"); }
void game_main() { one_frame("charge"); }
void game_susumu() { one_frame("flight"); }
void owaru() {
    one_frame("retry");
    if (--fake::challenges_left == 0) m = 1;
}
