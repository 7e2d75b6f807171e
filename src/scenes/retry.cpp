// Retry prompt: the question drops from the top, bounces three times on an
// unseen floor at y 200 and rests. Space plays again, ESC quits.
#include "game/game.hpp"

Scene Game::owaru() {
    Double oti_x = 5.0;
    Double oti_y = 0.0;  // top of the text
    Double oti = 0.0;    // its speed, downwards
    Double g = 0.32;
    int16_t hane = 0;  // floor contacts
    int16_t haji = 0;  // kicks given
    int16_t key;
    char text[256];

    for (;;) {
        co_await flip_pages();

        snprintf(text, sizeof text, "%s", kRetryQuestion);
        outtextxy(oti_x, oti_y, text);

        // Quirk [205.5]: from the fourth contact on there is neither gravity
        // nor a kick, so the text keeps its 5.5 downward speed, is set back to
        // the floor every frame and drawn at 205.5 (y 205), not at 200.
        if (hane < 4 && oti_y <= 200) oti = oti + g;
        if (oti_y > 200) {
            oti_y = 200;
            hane++;
        }

        if (hane == 1 && haji == 0) {
            oti = -5;
            g = 0.16;
            haji = 1;
        }
        if (hane == 2 && haji == 1) {
            oti = -5;
            g = 0.36;
            haji = 2;
        }
        if (hane == 3 && haji == 2) {
            oti = -5;
            g = 0.75;
            haji = 3;
        }

        oti_y = oti_y + oti;

        if (kbhit()) {
            key = getch();
            if (key == kCharEsc) {
                m = 1;
                break;
            }
            if (key == kCharSpace) break;
        }
    }
    // Quirk [last frame stays]: no clearviewport here: this last frame stays
    // on show while the next title screen draws its first frame.
}
