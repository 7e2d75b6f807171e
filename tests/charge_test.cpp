// The charge screen: key sensing and hits, the launch, the end, the prompts.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "harness.hpp"
#include "machine/numbers.hpp"
#include "scene_test.hpp"

namespace {

using harness::texts;

// The trace holds drawn text as Shift_JIS hex, so the prompts are encoded once here and compared
// as ready strings.
const std::string kSpacePrompt = harness::sjis_hex("さあ、スペースを連打するんだ！");
const std::string kKeypadPrompt = harness::sjis_hex("さあ、１と２を交互に連打するんだ！");
const std::string kReturnPrompt = harness::sjis_hex("そして、リターンで発射！");

class ChargeScreen : public GameTest {
protected:
    // The mode and the pull of one hit reach the scene through the globals ero and hiki, so both
    // are set before game_main starts. Whatever else a test wants in place, such as x, modo or
    // active, it sets before calling this.
    harness::SceneRun run(int16_t mode, Extended pull, std::string_view script) {
        ero = mode;
        hiki = pull;
        return run_scene(&Game::game_main, script, 2000);
    }
};

// The ball's own calls in one frame: its circle and, when drawn, its tail line.
std::vector<std::string> ball_calls(const std::vector<std::string>& frame) {
    std::vector<std::string> out;
    for (const auto& c : frame) {
        if (c.starts_with("circle ") || (c.starts_with("line ") && c.ends_with(" 320 355 320"))) out.push_back(c);
    }
    return out;
}

struct Flight {
    std::vector<std::vector<std::string>> ball;  // per frame, from frame 1
    Extended modo;
};

// The ball as the game moves it: pulled toward 380 until the launch, a hit
// of `pull` in each frame listed, the launch in frame `launch`.
Flight expected_flight(Extended pull, const std::set<int>& hits, int launch) {
    Flight f{{}, 0.0};
    Extended bx = 380.0;
    for (int frame = 1;; ++frame) {
        // The speed follows the distance from 380 up to and including the launch frame, and is
        // frozen after it. With a pull of 10 and a hit in frame 1, frame 1 still draws the circle
        // at 380; frame 2 then gets (380 - 370) * 0.025 = 0.25 and moves the ball to 370.25.
        if (frame <= launch) f.modo = (380 - bx) * 0.025;
        bx = bx + f.modo;
        std::vector<std::string> calls{"circle " + std::to_string(trunc16(bx)) + " 320 30"};
        // The tail is drawn only while the ball is at or left of 380; at 380 it runs from 349 to
        // 355.
        if (bx <= 380) calls.push_back("line " + std::to_string(trunc16(bx - 31)) + " 320 355 320");
        f.ball.push_back(calls);
        // A hit lands after the drawing, so it shows one frame later. In the launch frame it still
        // moves the ball, but the speed is not worked out again, so it adds none.
        if (hits.count(frame)) bx = bx - pull;
        // Added after this frame's move, so the first step at launch speed comes in the next
        // frame. Launching in frame 2 of the example above gives 0.25 + 5 = 5.25.
        if (frame == launch) f.modo = f.modo + 5;
        if (bx >= 640) return f;
    }
}

struct HitCase {
    // Becomes part of the GoogleTest test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // 0 counts presses of Space, 1 counts keypad 1 and 2 in turn, starting with 1. In the keypad
    // cases a hit falls only when the key whose turn it is becomes the only one of the two held
    // down; with both down nothing counts until one is let go.
    int16_t mode;
    Extended pull;
    const char* script;
    // Frames count from 1, while the script's numbers count flips. Space is sensed before a
    // frame's flip, so "3 down space" hits in frame 4. The keypad keys are sensed after it, so "3
    // down kp2" hits in frame 3; at flip 0 either key hits in frame 1.
    std::set<int> hit_frames;
    // Return is sensed after the flip, like the keypad: "8 down return" launches in frame 8, and
    // "0 down return" in frame 1.
    int launch_frame;
};

// clang-format off
const HitCase kHitCases[] = {
    {"ReturnInFirstFrame", 0, 10, "0 down return", {}, 1},
    {"SpaceHeldFromTheStartIsOneHit", 0, Extended(200) / 12, "0 down space\n8 down return", {1}, 8},
    {"SpacePressedEveryOtherFrame", 0, 10,
     "1 down space\n2 up space\n3 down space\n4 up space\n9 down return", {2, 4}, 9},
    {"PressAndReleaseBetweenSamplesIsNotSeen", 0, 10, "2 tap space\n5 down return", {}, 5},
    {"OtherGroup6KeyChangingWhileSpaceHeld", 0, 10,
     "0 down space\n3 down comma\n5 up comma\n7 down xfer\n9 up space\n11 down period\n14 down return",
     {1, 4, 6, 8}, 14},
    {"KeypadKeysDoNothingInSpaceMode", 0, 10, "1 down kp1\n3 up kp1\n3 down kp2\n5 down return", {}, 5},
    {"SpaceDoesNothingInAlternatingMode", 1, 10, "0 down space\n2 up space\n3 down space\n5 down return", {}, 5},
    {"KeypadKeysInTurnKeypad1First", 1, Extended(4) / 12,
     "1 down kp1\n3 up kp1\n3 down kp2\n5 up kp2\n5 down kp1\n8 down return", {1, 3, 5}, 8},
    {"Keypad2FirstCountsNothing", 1, 10,
     "1 down kp2\n3 up kp2\n4 down kp2\n5 up kp2\n6 down kp1\n9 down return", {6}, 9},
    {"HeldKeypadKeyIsOneHit", 1, 10, "0 down kp1\n6 down return", {1}, 6},
    {"BothKeypadKeysDownCountNothing", 1, 10, "0 down kp1\n0 down kp2\n4 up kp1\n6 up kp2\n7 down return", {}, 7},
    {"ReleasingKeypad1WhileKeypad2DownHitsOnKeypad2sTurn", 1, 10,
     "1 down kp1\n3 down kp2\n5 up kp1\n7 down kp1\n9 up kp2\n11 down return", {1, 5, 9}, 11},
    {"SpaceHitInTheLaunchFrameMovesButAddsNoSpeed", 0, 10, "3 down space\n4 down return", {4}, 4},
    {"KeypadHitInTheLaunchFrameMovesButAddsNoSpeed", 1, 10, "2 down kp1\n2 down return", {2}, 2},
    {"NoSpaceHitsAfterTheLaunch", 0, 10, "2 down return\n4 down space\n6 up space\n7 down space", {}, 2},
    {"NoKeypadHitsAfterTheLaunch", 1, 10, "1 down return\n3 down kp1\n5 up kp1\n5 down kp2", {}, 1},
    {"ReturnCountsOnce", 0, 10, "0 down space\n2 down return\n3 up return\n5 down return", {1}, 2},
    {"ReturnCharacterAloneDoesNotLaunch", 0, 10, "0 char 13\n4 down return", {}, 4},
};
// clang-format on

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class ChargeHits : public ChargeScreen, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ChargeHits, BallAndLaunchSpeedFollowTheHits) {
    const HitCase& c = GetParam();
    auto r = run(c.mode, c.pull, c.script);
    ASSERT_TRUE(r.returned);
    Flight want = expected_flight(c.pull, c.hit_frames, c.launch_frame);
    auto fr = harness::frames(r.calls);
    // Entry 0 of the frames holds the calls made before the first flip, so it has no ball and is
    // left out of the count. The sizes must agree before the loop indexes want.ball.
    ASSERT_EQ(fr.size() - 1, want.ball.size());
    for (size_t f = 1; f < fr.size(); ++f) {
        EXPECT_EQ(ball_calls(fr[f]), want.ball[f - 1]) << "frame " << f;
    }
    // The comparison is exact, so expected_flight has to do its arithmetic in the same order as
    // the game; an equivalent formula could round differently.
    EXPECT_EQ(modo, want.modo);
    EXPECT_GE(x, 640.0);
    // The scene ends on the first step to reach 640, so the ball overshoots by less than one step.
    EXPECT_LT(x, 640.0 + modo);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChargeHits, ::testing::ValuesIn(kHitCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ChargeScreen, LaunchWithoutHitsRunsFiftyTwoFramesAtSpeedFive) {
    x = 100.0;  // whatever the last challenge left
    modo = 42.0;
    auto r = run(0, 10, "0 down return");
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(modo, 5.0);
    auto fr = harness::frames(r.calls);
    ASSERT_EQ(fr.size(), 54u);  // the launch frame and 52 more
    for (int f = 1; f <= 53; ++f) {
        auto ball = ball_calls(fr[f]);
        ASSERT_FALSE(ball.empty()) << "frame " << f;
        // Frame 1 draws the ball at rest at 380 and each later frame adds 5, so frame 53 draws it
        // at 640 and ends the scene.
        EXPECT_EQ(ball[0], "circle " + std::to_string(375 + 5 * f) + " 320 30") << "frame " << f;
    }
    EXPECT_EQ(r.calls.back(), "clearviewport");
}

TEST_F(ChargeScreen, CallsOfAFrameInOrder) {
    // Fixes which page the first frame draws on, since the expected calls name the page numbers.
    // The last frame, 53, is odd like the first and so draws on page 0 too.
    active = 0;
    auto r = run(0, 10, "0 char 32\n0 char 97\n0 down return");
    ASSERT_TRUE(r.returned);
    auto fr = harness::frames(r.calls);
    ASSERT_EQ(fr.size(), 54u);
    // Before the first flip there is only key sensing, including group 6 for frame 1.
    ASSERT_EQ(fr[0].size(), 2u);
    EXPECT_TRUE(fr[0][0].starts_with("pc98key 3 0 "));
    EXPECT_EQ(fr[0][1], "pc98key 4 6 0");
    // clang-format off
    const std::vector<std::string> first = {
        "setactivepage 0", "setvisualpage 1", "clearviewport",
        "line 0 350 640 350",
        "line 350 350 350 300", "line 351 350 351 300", "line 352 350 352 300",
        "line 353 350 353 300", "line 354 350 354 300", "line 355 350 355 300",
        "outtextxy 250 100 " + kSpacePrompt, "outtextxy 250 120 " + kReturnPrompt,
        "circle 380 320 30", "line 349 320 355 320",
        // the buffer is emptied whole, then groups 9 and 3 are sensed
        "kbhit -1", "getch 32", "kbhit -1", "getch 97", "kbhit -1", "getch 13", "kbhit 0",
        "pc98key 4 9 0", "pc98key 4 3 16",
        // group 6 of the next frame, before its flip
        "pc98key 4 6 0",
    };
    // clang-format on
    EXPECT_EQ(fr[1], first);
    // clang-format off
    const std::vector<std::string> last = {
        "setactivepage 0", "setvisualpage 1", "clearviewport",
        "line 0 350 640 350",
        "line 350 350 350 300", "line 351 350 351 300", "line 352 350 352 300",
        "line 353 350 353 300", "line 354 350 354 300", "line 355 350 355 300",
        "circle 640 320 30",
        "kbhit 0", "pc98key 4 9 0", "pc98key 4 3 16",
        "clearviewport",
    };
    // clang-format on
    EXPECT_EQ(fr.back(), last);
}

TEST_F(ChargeScreen, HikiZeroLaunchesAtSpeedFiveWhateverIsHammered) {
    auto r = run(0, 0, "0 down space\n2 up space\n3 down space\n4 down comma\n6 down return");
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(modo, 5.0);
    // Six frames up to the launch, 52 at speed 5 to cover the 260 from 380 to 640, and the entry
    // before the first flip.
    EXPECT_EQ(harness::frames(r.calls).size(), 6u + 52u + 1u);
}

TEST_F(ChargeScreen, PromptsBobThroughThirteenFramesAndVanishAfterTheLaunch) {
    // Offset in pixels of both prompts for each frame of the cycle. Frame 12 draws them 4 lower,
    // frame 13 is back at 0, and frame 14 starts over.
    const int cycle[13] = {0, 0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 4, 0};
    for (int16_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // Both modes run inside one test, so the second needs the globals reset or it would start
        // from what the first left.
        fresh_globals();
        auto r = run(mode, 10, "27 down return");
        ASSERT_TRUE(r.returned);
        auto fr = harness::frames(r.calls);
        ASSERT_GT(fr.size(), 28u);
        const std::string& prompt = mode == 0 ? kSpacePrompt : kKeypadPrompt;
        // The launch frame, 27, still shows the prompts because Return is sensed after the
        // drawing; they are gone from frame 28.
        for (int f = 1; f <= 27; ++f) {
            int dy = cycle[(f - 1) % 13];
            std::vector<std::string> want = {"250 " + std::to_string(100 + dy) + " " + prompt,
                                             "250 " + std::to_string(120 + dy) + " " + kReturnPrompt};
            EXPECT_EQ(texts(fr[f]), want) << "frame " << f;
        }
        for (size_t f = 28; f < fr.size(); ++f) EXPECT_TRUE(texts(fr[f]).empty()) << "frame " << f;
    }
}

}  // namespace
