// Stand-in scenes for testing the challenge loop on its own: each runs one
// frame; the retry scene quits after a set number of challenges.
#include "fake_scenes.hpp"

#include "game/game.hpp"

namespace fake {
int challenges_left = 1;
std::vector<std::string> log;
}  // namespace fake

namespace {
Scene one_frame(Game& game, const char* name) {
    fake::log.emplace_back(name);
    co_await game.flip_pages();
    game.line(0, 0, 10, 10);
}
}  // namespace

Scene Game::game_title() { co_await one_frame(*this, "title"); }
Scene Game::game_level() { co_await one_frame(*this, "level"); }
Scene Game::game_main() { co_await one_frame(*this, "charge"); }
Scene Game::game_susumu() { co_await one_frame(*this, "flight"); }
Scene Game::owaru() {
    co_await one_frame(*this, "retry");
    if (--fake::challenges_left == 0) m = 1;
}
