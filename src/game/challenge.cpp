#include "game/challenge.hpp"

#include <cstdint>

#include "game/globals.hpp"
#include "game/scenes.hpp"
#include "machine/screen.hpp"

void run_challenges() {
    int16_t gd = 0;  // detect the hardware
    int16_t gm;      // filled in by initgraph, never read
    initgraph(&gd, &gm, "");
    do {
        game_title();
        game_level();
        game_main();
        game_susumu();
        owaru();
        // The title shows the count as five digits and needs it non-negative:
        // past 32767 challengers it stays at 32767 instead of wrapping.
        if (nin < INT16_MAX) nin = static_cast<int16_t>(nin + 1);
    } while (m != 1);
    closegraph();
}
