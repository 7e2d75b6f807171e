// The flight and score screen: the roll, the screen changes, the score and
// the best score, the end on Return.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "harness.hpp"
#include "scene_test.hpp"

namespace {

using harness::texts;

std::string score_line(const char* label, double value) {
    char number[32];
    std::snprintf(number, sizeof number, "%10f", value);
    return harness::sjis_hex(std::string(label) + number + "だ！ ");
}
std::string point_text(double v) { return "outtextxy 100 100 " + score_line("あなたのポイントは ", v); }
std::string top_text(double v) { return "outtextxy 100 75 " + score_line("今日の最高スコアは ", v); }

// The x of the ball's circle in one frame.
int ball_x(const std::vector<std::string>& frame) {
    for (const auto& c : frame) {
        int bx, by, r;
        if (std::sscanf(c.c_str(), "circle %d %d %d", &bx, &by, &r) == 3 && by == 336 && r == 14) return bx;
    }
    ADD_FAILURE() << "no ball in the frame";
    return -1;
}

// The y of the labels row.
int label_y(const std::vector<std::string>& frame) {
    int lx, ly;
    for (const auto& t : texts(frame)) {
        if (std::sscanf(t.c_str(), "%d %d", &lx, &ly) == 2 && lx == 86) return ly;
    }
    return -1;
}
bool draws(const std::vector<std::string>& frame, const std::string& call) {
    for (const auto& c : frame) {
        if (c == call) return true;
    }
    return false;
}

class FlightScreen : public GameTest {
protected:
    harness::SceneRun run(Extended speed, std::string_view script) {
        modo = speed;
        return run_scene(&Game::game_susumu, script, 3000);
    }
};

struct RollCase {
    const char* name;
    Extended speed;              // modo on entry
    std::vector<int> crossings;  // frames that draw the ball at x 640 or beyond
    int stop_frame;
    double score;  // as "%10f" prints it, rounded to six places
    const char* score_text;
};

const RollCase kRolls[] = {
    {"SpeedFiveStaysOnTheFirstScreen", 5.0, {}, 179, 320.665714, "320.665714"},
    {"SpeedTenPassesTheRightEdgeOnce", 10.0, {105}, 358, 1238.282857, "1238.282857"},
    // The last, smallest step of the roll takes the ball past 640: the
    // crossing counts and the score is exactly one screen.
    {"CrossingInTheStopFrame", Extended(706953) / 100000, {253}, 253, 600.0, "600.000000"},
    // Speeds whose roll ends on a hair: 5.6 / 1.4 and the 0.02 steps taken at
    // extended precision leave a last step just above 0 (divided or slowed
    // in double, the ball would stop a frame sooner).
    {"DivisionAtExtendedPrecision", Extended(56) / 10, {}, 201, 402.0, "402.000000"},
    {"SlowingAtExtendedPrecision", Extended(504) / 100, {}, 181, 325.8, "325.800000"},
};

void PrintTo(const RollCase& c, std::ostream* os) { *os << c.name; }

class FlightRolls : public FlightScreen, public ::testing::WithParamInterface<RollCase> {};

TEST_P(FlightRolls, RollScreensScoreAndEnd) {
    const RollCase& c = GetParam();
    const int end_frame = c.stop_frame + 2;
    auto r = run(c.speed, std::to_string(end_frame) + " char 13");
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.flips, static_cast<uint64_t>(end_frame));
    EXPECT_EQ(modo, 0.0);
    auto fr = harness::frames(r.calls);
    ASSERT_EQ(fr.size(), static_cast<size_t>(end_frame + 1));

    int screen = 0;
    for (int f = 1; f <= end_frame; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        int ly = label_y(fr[f]);
        for (int haba = 1; haba <= 6; ++haba) {
            EXPECT_TRUE(
                draws(fr[f], "line " + std::to_string(100 * haba) + " 350 " + std::to_string(100 * haba) + " 353"));
            EXPECT_TRUE(draws(fr[f], "outtextxy " + std::to_string(100 * haba - 14) + " " + std::to_string(ly) + " " +
                                         harness::sjis_hex(std::to_string(100 * haba + 600 * screen))));
        }
        bool crossing = std::find(c.crossings.begin(), c.crossings.end(), f) != c.crossings.end();
        if (crossing) {
            EXPECT_GE(ball_x(fr[f]), 640);
            ++screen;
        } else {
            EXPECT_LT(ball_x(fr[f]), 640);
        }
        bool scored = f >= c.stop_frame;
        EXPECT_EQ(draws(fr[f], point_text(c.score)), scored);
        EXPECT_EQ(draws(fr[f], top_text(c.score)), scored);  // top was 0: the first score is the best
    }
    if (c.crossings.size() && c.crossings.back() == c.stop_frame) {
        EXPECT_EQ(ball_x(fr[c.stop_frame + 1]), 0);
        EXPECT_EQ(static_cast<double>(top), 600.0 * static_cast<double>(c.crossings.size()));
    }
    EXPECT_EQ(ball_x(fr[end_frame]), ball_x(fr[c.stop_frame + 1]));  // it stands
    char shown[32];
    std::snprintf(shown, sizeof shown, "%10f", static_cast<double>(top));
    EXPECT_STREQ(shown, c.score_text);
    EXPECT_EQ(r.calls.back(), "clearviewport");
    EXPECT_EQ(r.calls[r.calls.size() - 2], "getch 13");
}

INSTANTIATE_TEST_SUITE_P(Cases, FlightRolls, ::testing::ValuesIn(kRolls),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(FlightScreen, ReturnWhileRollingIsDroppedAndAWaitingReturnEndsTheStopFrame) {
    // Two Returns typed in frame 178: the first is read while the ball still
    // rolls, the second waits and is read in the stop frame.
    auto r = run(5.0, "1 char 13\n178 char 13\n178 char 13");
    ASSERT_TRUE(r.returned);
    ASSERT_EQ(r.flips, 179u);
    auto fr = harness::frames(r.calls);
    EXPECT_TRUE(draws(fr[1], "getch 13"));
    EXPECT_TRUE(draws(fr[178], "getch 13"));
    EXPECT_FALSE(draws(fr[178], point_text(320.665714)));
    EXPECT_TRUE(draws(fr[179], point_text(320.665714)));
    EXPECT_EQ(fr[179].back(), "clearviewport");  // the score's page is cleared, never shown
}

TEST_F(FlightScreen, OtherKeysAreDroppedOnePerFrameOnceStopped) {
    auto r = run(5.0, "180 char 32\n180 char 27\n180 char 97\n180 char 13");
    ASSERT_TRUE(r.returned);
    ASSERT_EQ(r.flips, 183u);
    auto fr = harness::frames(r.calls);
    EXPECT_TRUE(draws(fr[180], "getch 32"));
    EXPECT_TRUE(draws(fr[181], "getch 27"));
    EXPECT_TRUE(draws(fr[182], "getch 97"));
    EXPECT_TRUE(draws(fr[183], "getch 13"));
}

TEST_F(FlightScreen, BestScoreLine) {
    struct Case {
        const char* name;
        double best_before;
        Extended speed;
        double score;
        double best_shown;
    };
    const Case cases[] = {
        {"LowerScoreLeavesTheBest", 1000.5, 5.0, 320.665714, 1000.5},
        {"HigherScoreBecomesTheBest", 100.0, 5.0, 320.665714, 320.665714},
        // Only a strictly higher score replaces the best: +0 against a best of
        // -0 compares equal, and the best keeps its sign.
        {"EqualScoreLeavesTheBest", -0.0, 0.0, 0.0, -0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_globals();
        top = c.best_before;
        auto r = run(c.speed, "300 char 13");
        ASSERT_TRUE(r.returned);
        auto fr = harness::frames(r.calls);
        ASSERT_EQ(fr.size(), 301u);
        EXPECT_TRUE(draws(fr.back(), point_text(c.score)));
        EXPECT_TRUE(draws(fr.back(), top_text(c.best_shown)));
        EXPECT_EQ(std::signbit(static_cast<double>(top)), std::signbit(c.best_shown));
    }
}

TEST_F(FlightScreen, SameScoreTwiceKeepsTheBest) {
    run(5.0, "200 char 13");
    const double first = static_cast<double>(top);
    auto r = run(5.0, "200 char 13");
    EXPECT_EQ(static_cast<double>(top), first);
    EXPECT_TRUE(draws(harness::frames(r.calls).back(), top_text(320.665714)));
}

TEST_F(FlightScreen, LabelsAndPromptBob) {
    // Labels: a 13-frame cycle in 0.4 steps while rolling, 11 frames in 0.5
    // steps once stopped; the prompt sinks in 0.3 steps over 17 frames.
    const int rolling[13] = {355, 355, 356, 356, 356, 357, 357, 358, 358, 358, 359, 359, 355};
    const int stopped[11] = {355, 355, 356, 356, 357, 357, 358, 358, 359, 359, 360};
    const int prompt[17] = {150, 150, 150, 151, 151, 151, 152, 152, 152, 153, 153, 153, 153, 154, 154, 154, 150};
    auto r = run(5.0, "260 char 13");
    auto fr = harness::frames(r.calls);
    ASSERT_EQ(fr.size(), 261u);
    const std::string prompt_hex = harness::sjis_hex("リターンキーを押してね！");
    for (int f = 1; f <= 178; ++f) EXPECT_EQ(label_y(fr[f]), rolling[(f - 1) % 13]) << "frame " << f;
    // The row is at 358.6 in the stop frame (179), then steps by 0.5 and
    // snaps back in frame 182.
    EXPECT_EQ(label_y(fr[179]), 358);
    EXPECT_EQ(label_y(fr[180]), 359);
    EXPECT_EQ(label_y(fr[181]), 359);
    for (int f = 182; f <= 260; ++f) EXPECT_EQ(label_y(fr[f]), stopped[(f - 182) % 11]) << "frame " << f;
    EXPECT_TRUE(draws(fr[179], "outtextxy 250 150 " + prompt_hex));
    for (int f = 180; f <= 260; ++f) {
        EXPECT_TRUE(draws(fr[f], "outtextxy 250 " + std::to_string(prompt[(f - 180) % 17]) + " " + prompt_hex))
            << "frame " << f;
    }
}

}  // namespace
