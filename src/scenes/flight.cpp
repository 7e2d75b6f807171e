// Flight and score screen: the launched ball rolls along the marked track,
// slows and stops; its place on the track's scale is the score, shown with
// the best score of the day. Return goes on.
#include "game/game.hpp"

Scene Game::game_susumu() {
// Name kept [flight's x]: the flight screen's own ball `x` hides the charge
// screen's global `x`, as the game names them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
    Double x = 0.0;  // the rolling ball, on the current screen (not the charge screen's x)
#pragma GCC diagnostic pop
    int16_t kirikae = 0;  // screens passed
    int16_t keke = 0;     // 1 once the ball has stopped
    Double point;
    int16_t haba;
    Double haba_x = 0.0;
    int16_t hyouji;
    Double kyori_y = 355.0;
    Double piku = 0.4;
    Double susu_y = 150.0;
    Double oriruu = 0.3;
    int16_t key;
    char text[256];

    modo = modo / 1.4;

    for (;;) {
        co_await flip_pages();

        line(0, 350, 640, 350);

        if (keke == 1) piku = 0.5;
        kyori_y = kyori_y + piku;
        if (kyori_y > 360) kyori_y = 355;

        for (haba = 1; haba <= 6; haba++) {
            haba_x = haba * 100;
            hyouji = static_cast<int16_t>(haba * 100 + kirikae * 600);
            line(haba_x, 350, haba_x, 353);
            snprintf(text, sizeof text, "%d", hyouji);
            outtextxy(haba_x - 14, kyori_y, text);
        }

        x = x + modo;
        circle(x, y + 16, 14);

        modo = modo - 0.02;
        if (modo <= 0) modo = 0;

        // Quirk [600 a screen]: a new screen starts at the left edge; what the
        // ball ran past 640 is dropped, and the scale moves on by 600, not 640.
        if (x >= 640) {
            x = 0;
            kirikae++;
        }

        if (keke == 1) susu_y = susu_y + oriruu;
        if (susu_y > 155) susu_y = 150;

        // Once stopped this runs every frame, scoring the same point again.
        if (modo == 0) {
            point = x + static_cast<int16_t>(600 * kirikae);
            if (point > top) top = point;
            print_text(text,
                       "\x82\xa0\x82\xc8\x82\xbd\x82\xcc\x83\x7c\x83\x43\x83\x93\x83\x67\x82\xcd"
                       " %10f"
                       "\x82\xbe\x81\x49 " /* あなたのポイントは %10fだ！  */,
                       point);
            outtextxy(100, 100, text);
            print_text(text,
                       "\x8d\xa1\x93\xfa\x82\xcc\x8d\xc5\x8d\x82\x83\x58\x83\x52\x83\x41\x82\xcd"
                       " %10f"
                       "\x82\xbe\x81\x49 " /* 今日の最高スコアは %10fだ！  */,
                       top);
            outtextxy(100, 75, text);
            snprintf(text, sizeof text,
                     "\x83\x8a\x83\x5e\x81\x5b\x83\x93\x83\x4c\x81\x5b\x82\xf0\x89\x9f"
                     "\x82\xb5\x82\xc4\x82\xcb\x81\x49" /* リターンキーを押してね！ */);
            outtextxy(250, susu_y, text);
            if (keke == 0) {
                scorecard.stops++;
                scorecard.point = point;
            }
            keke = 1;
        }

        if (kbhit()) {
            key = getch();
            if (key == kCharReturn && keke == 1) break;
        }
    }

    // Quirk [blank frame]: the page about to be drawn is cleared once more,
    // so the next scene's first flip shows a blank frame.
    clearviewport();
}
