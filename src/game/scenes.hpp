// The five scenes of a challenge, in the order main runs them.
#pragma once

void game_title();   // title: pick the mode, Return goes on
void game_level();   // power gauge: Space fixes the pull, Space again goes on
void game_main();    // charge: hammer to pull the ball back, Return lets go
void game_susumu();  // flight and score: the ball rolls and stops
void owaru();        // retry prompt: Space plays again, ESC quits
