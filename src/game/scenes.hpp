// The five scenes of a challenge, in the order main runs them.
#pragma once

void game_title();   // title: pick the mode, Return goes on
void game_level();   // power gauge: Space fixes the pull, Space again goes on
void game_main();    // charge: hammer to pull the ball back, Return lets go
void game_susumu();  // flight and score: the ball rolls and stops
void owaru();        // retry prompt: Space plays again, ESC quits

// The retry prompt's question in Shift-JIS, 64 bytes, the longest text the
// game draws: もう一回やってくれますー？　　いいよ-＞スペース　　いや-＞ＥＳＣ
inline constexpr char kRetryQuestion[] =
    "\x82\xe0\x82\xa4\x88\xea\x89\xf1\x82\xe2\x82\xc1\x82\xc4\x82\xad"
    "\x82\xea\x82\xdc\x82\xb7\x81\x5b\x81\x48\x81\x40\x81\x40"
    "\x82\xa2\x82\xa2\x82\xe6-\x81\x84\x83\x58\x83\x79\x81\x5b\x83\x58"
    "\x81\x40\x81\x40\x82\xa2\x82\xe2-\x81\x84\x82\x64\x82\x72\x82\x62";
