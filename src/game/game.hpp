// The game on one machine: the nine globals its scenes share, read and
// written directly, the page flip, the five scenes of a challenge and the
// challenge loop that runs them. All a scene sees is here.
#pragma once

#include <cstdint>
#include <cstdio>

#include "game/scene.hpp"
#include "game/scorecard.hpp"
#include "machine/c_library.hpp"
#include "machine/keys.hpp"
#include "machine/numbers.hpp"
#include "machine/screen.hpp"

// The state that crosses scenes: nine globals, read and written directly.
struct Globals {
    int16_t y = 320;      // the ball's height, 320; never changes
    int16_t m = 0;        // 1 once the player declines another go
    int16_t ero = 0;      // mode: 0 Space hammering, 1 keypad 1/2 in turn
    int16_t nin = 1;      // challenger number
    Extended x = 380.0;   // the ball on the charge screen
    Double top = 0.0;     // best score since the program started
    int16_t active = 0;   // page index of flip_pages, 0 or 1
    Extended hiki = 0.0;  // pull of one hit, fixed on the power gauge
    Extended modo = 0.0;  // the ball's speed
};

// The scenes' snprintf is the machine's C library's (CLibrary).
struct Game : Screen, Keys, CLibrary, Globals {
    explicit Game(platform::Machine& machine, const Globals& start = {})
        : Screen(machine), Keys(machine), Globals(start) {}

    // The game's own main: open graphics, run challenges until the player
    // declines another, close graphics.
    Scene run_challenges();

    // The five scenes of a challenge, in the order the challenge loop runs them.
    Scene game_title();   // title: pick the mode, Return goes on
    Scene game_level();   // power gauge: Space fixes the pull, Space again goes on
    Scene game_main();    // charge: hammer to pull the ball back, Return lets go
    Scene game_susumu();  // flight and score: the ball rolls and stops
    Scene owaru();        // retry prompt: Space plays again, ESC quits

    // Every frame starts here: the scene waits for its host to run the next
    // frame, then the pages flip (flip()). Quirk [no clock]: the game has no
    // clock and counts every speed per frame, so its host's pace is its speed.
    PageFlip<Game> flip_pages() { return PageFlip<Game>(*this); }
    void flip();
    FrameArena frames;  // the scenes' coroutine frames
    Scorecard scorecard;
};

// A scene writes no real type of its own: its reals are Double (or the
// Extended the game declares long double), so none is worked out at double
// precision by mistake. Nor does it let the compiler choose one: no auto or
// decltype, which would make `auto k = 0.1 * 3;` a double.
#ifdef RENDA98_SCENE
#pragma GCC poison double float auto decltype
#endif

// The retry prompt's question in Shift-JIS, 64 bytes, the longest text the
// game draws: もう一回やってくれますー？　　いいよ-＞スペース　　いや-＞ＥＳＣ
inline constexpr char kRetryQuestion[] =
    "\x82\xe0\x82\xa4\x88\xea\x89\xf1\x82\xe2\x82\xc1\x82\xc4\x82\xad"
    "\x82\xea\x82\xdc\x82\xb7\x81\x5b\x81\x48\x81\x40\x81\x40"
    "\x82\xa2\x82\xa2\x82\xe6-\x81\x84\x83\x58\x83\x79\x81\x5b\x83\x58"
    "\x81\x40\x81\x40\x82\xa2\x82\xe2-\x81\x84\x82\x64\x82\x72\x82\x62";
