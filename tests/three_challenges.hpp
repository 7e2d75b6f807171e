// A key script both the summary's and the scores file's tests play.
#pragma once

// Three challenges in Space mode at power 16 (the gauge fixed in its 48th
// frame): summary_test.cpp's kOneHit (title in frame 1, stop in 299), its
// kNoHit (title in 303, stop in 584), a best not beaten; then hits in charge
// frames 3, 5 and 7 (Space down from frames t+51, t+53, t+55, up between)
// and Return in charge frame 8 (title in 595): modo = 6.141725 in exact
// arithmetic, 3 hits in 6 frames (28.21 a second), and a roll of 220 frames
// to 483.328239: the best beaten.
inline constexpr char kThreeChallenges[] = R"(0 char 13
49 char 32
50 char 32
52 down space
54 down return
54 up space
55 up return
301 char 13
302 char 32
303 char 13
351 char 32
352 char 32
353 down return
354 up return
593 char 13
594 char 32
595 char 13
643 char 32
644 char 32
646 down space
647 up space
648 down space
649 up space
650 down space
651 up space
652 down return
653 up return
930 char 13
931 char 27
)";
