// Power gauge screen: a level swings up and down the gauge; the first Space
// fixes it as the pull of every hit, the second Space goes on.
#include "game/game.hpp"

Scene Game::game_level() {
    Double level = 0.0;    // 0 at the bottom of the gauge, 200 at the top
    int16_t lev_hiki = 4;  // +4 rising, -4 falling
    Double xl;             // the marker's y
    int16_t nuke = 0;      // 1 once the level is fixed
    int16_t old_x = 0;     // the marker's y when the level was fixed; read only after that
    Double first_y = 70.0;
    Double second_y = 70.0;
    Double orir = 0.3;  // bobbing step of the prompts
    Double ugoki_y[4] = {340.0, 360.0, 380.0, 400.0};
    const char* const setumei[4] = {
        "\x8e\xa9\x95\xaa\x82\xcc\x83\x70\x83\x8f\x81\x5b\x82\xf0\x8c\x88\x92\xe8\x81\x49", /* 自分のパワーを決定！ */
        "\x8d\x82\x82\xa2\x82\xd9\x82\xa4\x82\xaa\x81\x41\x8b\xad\x82\xa2\x82\xf1\x82\xbe\x81\x49", /* 高いほうが、強いんだ！ */
        "\x88\xea\x89\xf1\x83\x58\x83\x79\x81\x5b\x83\x58\x82\xf0\x89\x9f\x82\xb5\x82\xbd\x82\xe7"
        "\x83\x8c\x83\x78\x83\x8b\x8c\x88\x92\xe8\x81\x42", /* 一回スペースを押したらレベル決定。 */
        "\x82\xbb\x82\xea\x82\xa9\x82\xe7\x81\x41\x82\xe0\x82\xa4\x88\xea\x89\xf1\x89\x9f\x82\xb5"
        "\x82\xbd\x82\xe7\x83\x58\x83\x5e\x81\x5b\x83\x67\x82\xbe\x81\x49", /* それから、もう一回押したらスタートだ！ */
    };
    int16_t io;
    int16_t key;
    char text[256];

    for (;;) {
        co_await flip_pages();

        // The gauge: two uprights joined at the bottom.
        line(505, 100, 505, 300);
        line(535, 100, 535, 300);
        line(505, 300, 535, 300);

        // The level turns at the top and the bottom, and keeps swinging unseen
        // once it is fixed.
        if (level >= 200 && lev_hiki == 4) lev_hiki = -4;
        if (level <= 0 && lev_hiki == -4) lev_hiki = 4;
        xl = 300 - level;
        level = level + lev_hiki;

        // Only the prompt on show bobs; the hidden one keeps its height.
        if (nuke == 0) first_y = first_y + orir;
        if (first_y > 75) first_y = 70;
        if (nuke == 1) second_y = second_y + orir;
        if (second_y > 75) second_y = 70;

        if (nuke == 0) {
            snprintf(text, sizeof text,
                     "\x82\xa2\x82\xa2\x83\x5e\x83\x43\x83\x7e\x83\x93\x83\x4f\x82\xc5\x83\x58\x83\x79\x81\x5b"
                     "\x83\x58\x82\xf0\x89\x9f\x82\xb5\x82\xc4\x81\x49"); /* いいタイミングでスペースを押して！ */
            outtextxy(250, first_y, text);
        }
        if (nuke == 1) {
            snprintf(text, sizeof text,
                     "\x82\xe0\x82\xa4\x88\xea\x89\xf1\x83\x58\x83\x79\x81\x5b\x83\x58\x82\xf0\x89\x9f\x82\xb5"
                     "\x82\xc4\x81\x49"); /* もう一回スペースを押して！ */
            outtextxy(250, second_y, text);
        }

        for (io = 0; io < 4; io++) {
            snprintf(text, sizeof text, "%s", setumei[io]);
            outtextxy(50, ugoki_y[io], text);
        }
        for (io = 0; io < 4; io++) {
            ugoki_y[io] = ugoki_y[io] - 1;
            if (ugoki_y[io] < 100) ugoki_y[io] = 300;
        }

        if (nuke == 0) line(505, xl, 535, xl);
        if (nuke == 1) line(505, old_x, 535, old_x);

        if (kbhit()) {
            key = getch();
            if (nuke == 1 && key == kCharSpace) break;
            if (key == kCharSpace) {
                // The level has already taken this frame's step while the
                // marker stays where this frame drew it: a press in the first
                // frame pulls 4/12, not 0.
                hiki = level / 12;
                nuke = 1;
                old_x = trunc16(xl);
            }
        }
    }
    // Quirk [blank frame]: the page about to be drawn is cleared once more,
    // so the next scene's first flip shows a blank frame.
    clearviewport();
}
