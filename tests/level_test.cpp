// The power gauge screen, frame by frame through the headless trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "harness.hpp"
#include "scene_test.hpp"

namespace {

using harness::sjis_hex;
using harness::Frame;
using harness::text_at;
using harness::drawn_y;
using harness::kNotDrawn;

// Shown up to and including the frame that reads the first Space; kSecondPrompt takes its place
// from the next frame on.
const std::string kFirstPrompt = sjis_hex("いいタイミングでスペースを押して！");
const std::string kSecondPrompt = sjis_hex("もう一回スペースを押して！");
const std::array<std::string, 4> kRows = {
    sjis_hex("自分のパワーを決定！"),
    sjis_hex("高いほうが、強いんだ！"),
    sjis_hex("一回スペースを押したらレベル決定。"),
    sjis_hex("それから、もう一回押したらスタートだ！"),
};
const Frame kGauge = {"line 505 100 505 300", "line 535 100 535 300", "line 505 300 535 300"};

// The marker is the frame's fourth line, after the gauge; it spans the gauge.
int marker_y(const Frame& frame) {
    int n = 0;
    for (const auto& call : frame) {
        if (!call.starts_with("line ")) continue;
        if (++n < 4) continue;
        std::istringstream in(call);
        std::string op;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        in >> op >> x1 >> y1 >> x2 >> y2;
        EXPECT_EQ(x1, 505);
        EXPECT_EQ(x2, 535);
        EXPECT_EQ(y1, y2);
        return y1;
    }
    return kNotDrawn;
}

// Where the marker swings in frame n (from 1) while the level is not fixed:
// from the bottom (300) to the top (100) and back, once every 100 frames.
int swing_y(int n) {
    // Frame 1 gives j = 0 and y = 300, frame 51 gives j = 50 and y = 100. Frame 52 folds j = 51
    // back to 49 and gives 104, and frame 101 is at 300 again.
    const int j = (n - 1) % 100;
    return 300 - 4 * (j <= 50 ? j : 100 - j);
}

class PowerGauge : public SceneTest<&Game::game_level> {};

TEST_F(PowerGauge, FirstFrameDrawsEverythingInOrder) {
    harness::SceneRun r = run("", 1);
    ASSERT_FALSE(r.returned);
    // frames_[0] holds what comes before the first frame, so a frame's index is its number counted
    // from 1.
    ASSERT_EQ(frames_.size(), 2u);
    Frame expected = {"setactivepage 0", "setvisualpage 1", "clearviewport"};
    expected.insert(expected.end(), kGauge.begin(), kGauge.end());
    expected.insert(expected.end(), {
                                        text_at(250, 70, kFirstPrompt),
                                        text_at(50, 340, kRows[0]),
                                        text_at(50, 360, kRows[1]),
                                        text_at(50, 380, kRows[2]),
                                        text_at(50, 400, kRows[3]),
                                        "line 505 300 535 300",
                                        "kbhit 0",
                                    });
    EXPECT_EQ(frames_[1], expected);
}

TEST_F(PowerGauge, TwoQueuedSpacesFixThenLeaveInTwoFrames) {
    harness::SceneRun r = run("0 tap space\n0 tap space");
    ASSERT_TRUE(r.returned);
    // Both taps are stamped 0, but a frame reads one key, so the second Space waits for frame 2.
    EXPECT_EQ(r.flips, 2u);
    ASSERT_EQ(frames_.size(), 3u);
    EXPECT_EQ(Frame(frames_[1].end() - 3, frames_[1].end()), (Frame{"line 505 300 535 300", "kbhit -1", "getch 32"}));
    // The pages have changed places since frame 1 and the rows stand one pixel higher. The marker
    // is still at 300, where a free swing would have brought it to 296.
    Frame expected = {"setactivepage 1", "setvisualpage 0", "clearviewport"};
    expected.insert(expected.end(), kGauge.begin(), kGauge.end());
    expected.insert(expected.end(), {
                                        text_at(250, 70, kSecondPrompt),
                                        text_at(50, 339, kRows[0]),
                                        text_at(50, 359, kRows[1]),
                                        text_at(50, 379, kRows[2]),
                                        text_at(50, 399, kRows[3]),
                                        "line 505 300 535 300",
                                        "kbhit -1",
                                        "getch 32",
                                        "clearviewport",
                                    });
    EXPECT_EQ(frames_[2], expected);
    EXPECT_EQ(hiki, Extended(4) / 12);
}

TEST_F(PowerGauge, MarkerSwingsBetweenBottomAndTop) {
    run("", 250);
    for (int n = 1; n <= 250; n++) EXPECT_EQ(marker_y(frames_[n]), swing_y(n)) << "frame " << n;
}

// The level is one step of 4 ahead of the marker drawn in the same frame. In frame 10 the marker
// is at 264, 36 above the bottom, and the level is 40; in frame 51 the marker is at the top, 200
// up, and the level has already turned to 196.
struct FixCase {
    const char* name;
    int frame;     // the frame whose poll reads the first Space
    int level;     // hiki is level / 12
    int marker_y;  // drawn in that frame, and kept
};

// googletest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const FixCase& c, std::ostream* os) { *os << c.name; }

// PowerGauge is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class PowerGaugeFix : public PowerGauge, public testing::WithParamInterface<FixCase> {};

TEST_P(PowerGaugeFix, FirstSpaceSetsHikiFromTheSteppedLevelAndFreezesTheMarker) {
    const FixCase& c = GetParam();
    const int second = c.frame + 60;  // long enough for the level to turn unseen
    harness::SceneRun r = run(std::to_string(c.frame) + " tap space\n" + std::to_string(second) + " tap space");
    ASSERT_TRUE(r.returned);
    // The scene ends in the frame that reads the second Space, so the flip count equals that
    // frame's number.
    ASSERT_EQ(r.flips, static_cast<uint64_t>(second));
    EXPECT_EQ(hiki, Extended(c.level) / 12);  // extended, not double, precision
    EXPECT_EQ(marker_y(frames_[c.frame]), c.marker_y);
    EXPECT_EQ(marker_y(frames_[c.frame]), swing_y(c.frame));
    for (int n = c.frame + 1; n <= second; n++) {
        ASSERT_EQ(marker_y(frames_[n]), c.marker_y) << "frame " << n;
        ASSERT_EQ(drawn_y(frames_[n], 250, kFirstPrompt), kNotDrawn) << "frame " << n;
        ASSERT_NE(drawn_y(frames_[n], 250, kSecondPrompt), kNotDrawn) << "frame " << n;
    }
}

// Covers both turning points and the wrap from frame 100 to 101. The lambda supplies the suffixes
// of the test names, which must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Levels, PowerGaugeFix,
                         testing::Values(FixCase{"FirstFrame", 1, 4, 300}, FixCase{"Middle", 10, 40, 264},
                                         FixCase{"LargestGoingUp", 50, 200, 104}, FixCase{"AtTheTop", 51, 196, 100},
                                         FixCase{"ZeroGoingDown", 100, 0, 296}, FixCase{"BackAtTheBottom", 101, 4, 300},
                                         FixCase{"SecondSwing", 150, 200, 104}),
                         [](const testing::TestParamInfo<FixCase>& test) { return std::string(test.param.name); });

TEST_F(PowerGauge, PromptsBobThroughASeventeenFrameCycle) {
    // The last entry is 70 again, so with the three that open the next round the prompt rests at
    // 70 for four frames.
    constexpr std::array<int, 17> kCycle = {70, 70, 70, 71, 71, 71, 72, 72, 72, 72, 73, 73, 73, 74, 74, 74, 70};
    harness::SceneRun r = run("5 tap space\n45 tap space");
    ASSERT_TRUE(r.returned);
    ASSERT_EQ(r.flips, 45u);
    for (int n = 1; n <= 5; n++) {
        EXPECT_EQ(drawn_y(frames_[n], 250, kFirstPrompt), kCycle[n - 1]) << "frame " << n;
        EXPECT_EQ(drawn_y(frames_[n], 250, kSecondPrompt), kNotDrawn) << "frame " << n;
    }
    // The second prompt has waited at 70 and starts its own cycle.
    for (int n = 6; n <= 45; n++) {
        // Frame 6, the first after the Space, has index 0, and so has frame 23. The 40 frames
        // cover the cycle more than twice.
        EXPECT_EQ(drawn_y(frames_[n], 250, kSecondPrompt), kCycle[(n - 6) % 17]) << "frame " << n;
        EXPECT_EQ(drawn_y(frames_[n], 250, kFirstPrompt), kNotDrawn) << "frame " << n;
    }
}

TEST_F(PowerGauge, ExplanationRowsClimbAndWrap) {
    run("", 300);
    // Each row climbs one pixel a frame and jumps from 100 to 300, not to its own start. Row 0
    // starts at 340 and needs 240 steps to reach 100, in frame 241; row 3 starts at 400 and is at
    // 101 in frame 300.
    struct {
        int row, frame, y;
        // clang-format off
    } const cases[] = {
        {0, 1, 340},   {1, 1, 360},   {2, 1, 380},   {3, 1, 400}, {3, 2, 399}, {0, 241, 100},
        {0, 242, 300}, {0, 243, 299}, {3, 300, 101}, {1, 261, 100}, {1, 262, 300},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(drawn_y(frames_[c.frame], 50, kRows[c.row]), c.y) << "row " << c.row << " frame " << c.frame;
    }
}

TEST_F(PowerGauge, OtherKeysAreReadOneAFrameAndIgnored) {
    // The four keys stamped 0 use up the polls of frames 1 to 4, so the queue is empty again when
    // the Space arrives for frame 5.
    harness::SceneRun r = run("0 tap esc\n0 tap return\n0 tap a\n0 tap down\n5 tap space\n6 tap space");
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.flips, 6u);
    for (int n = 1; n <= 4; n++) {
        EXPECT_EQ(frames_[n][frames_[n].size() - 2], "kbhit -1") << "frame " << n;
        EXPECT_NE(drawn_y(frames_[n], 250, kFirstPrompt), kNotDrawn) << "frame " << n;
    }
    EXPECT_EQ(frames_[1].back(), "getch 27");
    EXPECT_EQ(frames_[4].back(), "getch 10");
    // The level kept moving while the other keys were read: five steps of 4 make 20.
    EXPECT_EQ(hiki, Extended(20) / 12);
}

// In the game: a Return on the title and two Spaces; the title's last page
// is cleared, so the gauge's first flip shows a blank page.
TEST(PowerGaugeInTheGame, FollowsTheTitleAndFixesTheLevelInItsFirstFrame) {
    harness::ProcessRun game =
        harness::run_game({"--headless", "--frames", "3", "--trace", "-"}, "0 tap return\n2 tap space\n3 tap space\n");
    ASSERT_EQ(game.status, 0) << game.err;
    const std::vector<std::string> calls = harness::strip_comments(game.out);
    const auto title_end = std::find(calls.begin(), calls.end(), "getch 13");
    ASSERT_NE(title_end, calls.end());
    // Runs from the Return to the gauge's first line. The gauge draws on page 1 first, while the
    // scene run alone starts with page 0, because the alternation of pages carries on from the
    // title.
    const Frame handoff(title_end, title_end + 6);
    EXPECT_EQ(handoff,
              (Frame{"getch 13", "clearviewport", "setactivepage 1", "setvisualpage 0", "clearviewport", kGauge[0]}));
    // Starts after the Return, so gauge[0] holds the title's closing clear and gauge[1] is the
    // gauge's first frame.
    const std::vector<Frame> gauge = harness::frames(Frame(title_end + 1, calls.end()));
    ASSERT_GE(gauge.size(), 3u);
    EXPECT_EQ(Frame(gauge[1].end() - 3, gauge[1].end()), (Frame{"line 505 300 535 300", "kbhit -1", "getch 32"}));
    EXPECT_EQ(drawn_y(gauge[2], 250, kSecondPrompt), 70);
    EXPECT_EQ(marker_y(gauge[2]), 300);
    const auto level_end = std::find(gauge[2].begin(), gauge[2].end(), "getch 32");
    ASSERT_NE(level_end, gauge[2].end());
    ASSERT_NE(level_end + 1, gauge[2].end());
    // The second Space leaves the scene, and clearing the page is the first call that follows.
    EXPECT_EQ(*(level_end + 1), "clearviewport");
}

}  // namespace
