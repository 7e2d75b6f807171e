#include "game/game.hpp"

Scene Game::run_challenges() {
    int16_t gd = 0;  // detect the hardware
    int16_t gm;      // filled in by initgraph, never read
    initgraph(&gd, &gm, "");
    do {
        scorecard.screen = ScreenOn::title;
        co_await game_title();
        scorecard.screen = ScreenOn::level;
        co_await game_level();
        scorecard.screen = ScreenOn::charge;
        co_await game_main();
        scorecard.screen = ScreenOn::flight;
        co_await game_susumu();
        scorecard.screen = ScreenOn::retry;
        co_await owaru();
        // Port choice [challenger cap]: the title shows the count as five
        // digits and needs it non-negative: past 32767 challengers it stays
        // at 32767 instead of wrapping.
        if (nin < INT16_MAX) nin = static_cast<int16_t>(nin + 1);
    } while (m != 1);
    scorecard.screen = ScreenOn::none;
    closegraph();
}
