// Title screen: the RENDA logo, the mode menu, the scrolling introduction and
// the challenger count. Space or a cursor key switches the mode, Return goes on.
#include "game/game.hpp"

Scene Game::game_title() {
    Double ue_y = 200.0;    // the Space-mode item
    Double sita_y = 250.0;  // the alternating-mode item
    Double ori = 1.0;       // bobbing step of the chosen item
    Double syoukai_y[8] = {300.0, 318.0, 336.0, 354.0, 372.0, 390.0, 408.0, 426.0};
    // clang-format off
    const char* const syoukai[8] = {
        "\x82\xb1\x82\xcc\x83\x51\x81\x5b\x83\x80\x82\xcd\x81\x41\x89\x8a\x82\xcc\x98\x41\x91\xc5", /* このゲームは、炎の連打 */
        "\x83\x51\x81\x5b\x83\x80\x82\xc5\x82\xb7\x81\x42\x96\xda\x93\x49\x82\xcd\x91\x53\x82\xad", /* ゲームです。目的は全く */
        "\x96\xb3\x82\xa2\x82\xc5\x82\xb7\x81\x42\x8e\x76\x82\xa4\x91\xb6\x95\xaa\x82\xc9\x81\x41", /* 無いです。思う存分に、 */
        "\x97\x56\x82\xf1\x82\xc5\x8d\x73\x82\xc1\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81\x42",         /* 遊んで行って下さい。 */
        "",                                                                                         /* a blank row */
        "\x82\x6f\x82\x62\x81\x7c\x82\x58\x82\x57\x82\xa9\x82\xe7\x88\xda\x90\x41\x82\xb5\x81\x41", /* ＰＣ－９８から移植し、 */
        "\x82\x51\x82\x4f\x82\x51\x82\x55\x94\x4e\x82\xc9\x95\x9c\x8a\x88\x82\xc5\x82\xb7\x81\x42", /* ２０２６年に復活です。 */
        "\x82\xb3\x82\xe6\x81\x5b\x82\xc8\x82\xe8\x81\x5b\x81\x49",                                 /* さよーなりー！ */
    };
    // clang-format on
    int16_t sitti = 0;  // the mode marked in this frame
    int16_t key;
    int16_t a;
    int16_t syou;
    int16_t p;
    char text[256];

    for (;;) {
        co_await flip_pages();

        // The logo, RENDA, in four passes side by side to thicken the strokes.
        // The two 45-degree strokes would only slide along themselves if moved
        // down as well, so they move sideways alone.
        for (a = 0; a < 4; a++) {
            // R
            line(35 + a, 25 + a, 35 + a, 75 + a);
            line(35 + a, 25 + a, 85 + a, 25 + a);
            line(85 + a, 25 + a, 85 + a, 50 + a);
            line(35 + a, 50 + a, 85 + a, 50 + a);
            line(60 + a, 50, 85 + a, 75);
            // E
            line(117 + a, 25 + a, 117 + a, 75 + a);
            line(117 + a, 25 + a, 157 + a, 25 + a);
            line(117 + a, 50 + a, 151 + a, 50 + a);
            line(117 + a, 75 + a, 157 + a, 75 + a);
            // N
            line(189 + a, 25 + a, 189 + a, 75 + a);
            line(189 + a, 25 + a, 221 + a, 75 + a);
            line(221 + a, 25 + a, 221 + a, 75 + a);
            // D
            line(253 + a, 25 + a, 253 + a, 75 + a);
            line(253 + a, 25, 278 + a, 50);
            line(278 + a, 50 + a, 253 + a, 75 + a);
            // A
            line(332 + a, 25 + a, 310 + a, 75 + a);
            line(332 + a, 25 + a, 355 + a, 75 + a);
            line(318 + a, 57 + a, 346 + a, 57 + a);
        }

        snprintf(
            text, sizeof text,
            "\x83\x58\x83\x79\x81\x5b\x83\x58\x82\xc5\x83\x51\x81\x5b\x83\x80\x82\xf0\x91\x49\x82\xf1"
            "\x82\xc5\x81\x41\x83\x8a\x83\x5e\x81\x5b\x83\x93\x82\xc5\x8c\x88\x92\xe8\x81\x49"); /* スペースでゲームを選んで、リターンで決定！ */
        outtextxy(30, 160, text);

        // The chosen item steps down before it is drawn and springs back up
        // past the bottom of its range; the other one stays where it was.
        if (ero == 0) {
            ue_y = ori + ue_y;
            sitti = 0;
            circle(142, 210, 5);
        }
        if (ue_y > 205) ue_y = 200;
        if (ero == 1) {
            sita_y = ori + sita_y;
            sitti = 1;
            circle(142, 260, 5);
        }
        if (sita_y > 255) sita_y = 250;

        snprintf(text, sizeof text, "\x83\x58\x83\x79\x81\x5b\x83\x58\x98\x41\x91\xc5\x81\x49"); /* スペース連打！ */
        outtextxy(150, ue_y, text);
        snprintf(
            text, sizeof text,
            "\x82\x50\x82\xc6\x82\x51\x82\xf0\x8c\xf0\x8c\xdd\x82\xc9\x98\x41\x91\xc5\x81\x49"); /* １と２を交互に連打！ */
        outtextxy(150, sita_y, text);

        // The introduction: rows below 350 wait out of sight, rows that climb
        // above 80 start again at 350.
        for (syou = 0; syou < 8; syou++) {
            if (syoukai_y[syou] <= 350) {
                snprintf(text, sizeof text, "%s", syoukai[syou]);
                outtextxy(400, syoukai_y[syou], text);
            }
        }
        for (syou = 0; syou < 8; syou++) {
            syoukai_y[syou] = syoukai_y[syou] - 1.5;
            if (syoukai_y[syou] < 80) syoukai_y[syou] = 350;
        }

        // The challenger number in five full-width digits; the ten-thousands
        // need 32 bits, as 100000 does not fit an int.
        p = (int32_t)nin % 100000 / 10000;
        snprintf(text, sizeof text, "%c%c", 0x82, 0x4F + p);
        outtextxy(280, 380, text);
        p = nin % 10000 / 1000;
        snprintf(text, sizeof text, "%c%c", 0x82, 0x4F + p);
        outtextxy(296, 380, text);
        p = nin % 1000 / 100;
        snprintf(text, sizeof text, "%c%c", 0x82, 0x4F + p);
        outtextxy(312, 380, text);
        p = nin % 100 / 10;
        snprintf(text, sizeof text, "%c%c", 0x82, 0x4F + p);
        outtextxy(328, 380, text);
        p = nin % 10;
        snprintf(text, sizeof text, "%c%c", 0x82, 0x4F + p);
        outtextxy(344, 380, text);
        snprintf(text, sizeof text, "\x82\xa0\x82\xc8\x82\xbd\x82\xcd\x81\x41"); /* あなたは、 */
        outtextxy(200, 380, text);
        snprintf(text, sizeof text,
                 "\x90\x6c\x96\xda\x82\xcc\x92\xa7\x90\xed\x8e\xd2\x82\xc5\x82\xb7\x81\x42"); /* 人目の挑戦者です。 */
        outtextxy(360, 380, text);

        if (kbhit()) {
            key = getch();
            if (key == kCharReturn) break;
            if (key == kCharSpace || key == kCharCursorDown || key == kCharCursorUp) {
                // sitti still holds this frame's mode, so only one of the two
                // tests can fire.
                if (ero == 1 && sitti == 1) ero = 0;
                if (ero == 0 && sitti == 0) ero = 1;
            }
        }
    }
    // Quirk [blank frame]: the page about to be drawn is cleared once more,
    // so the next scene's first flip shows a blank frame.
    clearviewport();
}
