// Charge screen: hammer Space (or keypad 1 and 2 in turn) to pull the ball
// back from its post, Return lets it go; the scene ends once the ball has
// run off the right edge, leaving its speed in modo.
#include "game/game.hpp"

Scene Game::game_main() {
    int16_t kon = 0;    // 1 once Return has fired the ball
    int16_t konko = 0;  // keypad key whose turn it is: 0 keypad 1, 1 keypad 2
    uint16_t keydat;    // group 6 (Space) sensed at the start of this frame
    // Quirk [held Space]: the group starts as all keys up, so a Space
    // already held as the screen starts counts as one hit on its first frame.
    uint16_t keydat_old = 0;
    uint16_t keydat1;  // group 9 (keypad 1 and 2)
    uint16_t keydat2;  // group 3 (Return)
    Extended first_yy = 100;
    Extended second_yy = 100;
    Extended return_yy = 120;
    Extended oriru = 0.4;
    int16_t a;
    char text[256];

    x = 380.0;
    modo = 0;
    pc98key(kKeyInit);

    do {
        keydat = static_cast<uint16_t>(pc98key(kKeyGroupState, kGroup6));
        co_await flip_pages();

        line(0, 350, 640, 350);
        for (a = 0; a <= 5; a++) {
            line(350 + a, 350, 350 + a, 300);
        }

        if (ero == 0) first_yy = first_yy + oriru;
        if (first_yy > 105) first_yy = 100;
        if (ero == 1) second_yy = second_yy + oriru;
        if (second_yy > 105) second_yy = 100;
        return_yy = return_yy + oriru;
        if (return_yy > 125) return_yy = 120;

        if (kon == 0) {
            if (ero == 0) {
                snprintf(text, sizeof text,
                         "\x82\xb3\x82\xa0\x81\x41\x83\x58\x83\x79\x81\x5b\x83\x58\x82\xf0"
                         "\x98\x41\x91\xc5\x82\xb7\x82\xe9\x82\xf1\x82\xbe\x81\x49"
                         /* さあ、スペースを連打するんだ！ */);
                outtextxy(250, first_yy, text);
            }
            if (ero == 1) {
                snprintf(text, sizeof text,
                         "\x82\xb3\x82\xa0\x81\x41\x82\x50\x82\xc6\x82\x51\x82\xf0\x8c\xf0"
                         "\x8c\xdd\x82\xc9\x98\x41\x91\xc5\x82\xb7\x82\xe9\x82\xf1\x82\xbe"
                         "\x81\x49" /* さあ、１と２を交互に連打するんだ！ */);
                outtextxy(250, second_yy, text);
            }
            snprintf(text, sizeof text,
                     "\x82\xbb\x82\xb5\x82\xc4\x81\x41\x83\x8a\x83\x5e\x81\x5b\x83\x93"
                     "\x82\xc5\x94\xad\x8e\xcb\x81\x49" /* そして、リターンで発射！ */);
            outtextxy(250, return_yy, text);
        }

        if (kon == 0) modo = (380 - x) * 0.025;
        x = x + modo;
        circle(x, y, 30);
        if (x <= 380) line(x - 31, y, 355, y);

        // Quirk [Space's group]: the whole of group 6 is compared, so with
        // Space held any other key of the group going down or up is a hit too.
        if (keydat != keydat_old && (keydat & kG6Space) && kon == 0 && ero == 0) {
            x = x - hiki;
            scorecard.hits++;
        }
        keydat_old = keydat;

        // The hammered keys fill the DOS buffer too; none of them may reach
        // the next screen.
        while (kbhit()) getch();

        keydat1 = static_cast<uint16_t>(pc98key(kKeyGroupState, kGroup9));
        keydat2 = static_cast<uint16_t>(pc98key(kKeyGroupState, kGroup3));

        if ((keydat1 & kG9Keypad1) && !((keydat1 & kG9Keypad1) && (keydat1 & kG9Keypad2)) && kon == 0 && ero == 1 &&
            konko == 0) {
            x = x - hiki;
            scorecard.hits++;
            konko = 1;
        }
        if ((keydat1 & kG9Keypad2) && !((keydat1 & kG9Keypad1) && (keydat1 & kG9Keypad2)) && kon == 0 && ero == 1 &&
            konko == 1) {
            x = x - hiki;
            scorecard.hits++;
            konko = 0;
        }

        // Launch: the pull of this frame's step plus 5; hits sensed in this
        // frame still move the ball but no longer add to the speed.
        if ((keydat2 & kG3Return) && kon == 0) {
            kon = 1;
            modo = modo + 5;
            scorecard.launches++;
            scorecard.launch_speed = modo;
        }
    } while (x < 640);

    // Quirk [blank frame]: the page about to be drawn is cleared once more,
    // so the next scene's first flip shows a blank frame.
    clearviewport();
}
