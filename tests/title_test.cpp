// The title screen, frame by frame through the headless trace.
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

// The expected texts go through sjis_hex because the trace gives an outtextxy string as the hex of
// its bytes, for instance 824f; a literal compared directly would not match.
const std::string kInstruction = sjis_hex("スペースでゲームを選んで、リターンで決定！");
const std::string kSpaceItem = sjis_hex("スペース連打！");
const std::string kAlternatingItem = sjis_hex("１と２を交互に連打！");
const std::string kAnataWa = sjis_hex("あなたは、");
const std::string kNinme = sjis_hex("人目の挑戦者です。");
// clang-format off
const std::array<std::string, 8> kIntroduction = {
    sjis_hex("このゲームは、炎の連打"), sjis_hex("ゲームです。目的は全く"),
    sjis_hex("無いです。思う存分に、"), sjis_hex("遊んで行って下さい。"),
    "-",  // the blank row
    sjis_hex("ＰＣ－９８から移植し、"), sjis_hex("２０２６年に復活です。"),
    sjis_hex("さよーなりー！"),
};
// clang-format on

// The y at which `hex` is drawn at column x in this frame.
// The circles of this frame, as "X Y R".
std::vector<std::string> circles(const Frame& frame) {
    // The entries keep drawing order, and substr(7) cuts off "circle ", so "circle 142 210 5"
    // comes back as "142 210 5".
    std::vector<std::string> out;
    for (const auto& call : frame) {
        if (call.starts_with("circle ")) out.push_back(call.substr(7));
    }
    return out;
}

// Both ends are kept in the order they were traced, since the stroke tests rely on which end comes
// first.
struct Line {
    int x1, y1, x2, y2;
};

// Picks the line calls out of a frame by parsing each call as a word and four integers. A call
// with fewer numbers, such as "circle 142 210 5", fails the extraction, and the test on op drops
// another kind of call that happens to parse.
std::vector<Line> lines(const Frame& frame) {
    std::vector<Line> out;
    for (const auto& call : frame) {
        std::istringstream in(call);
        std::string op;
        Line l{};
        if (in >> op >> l.x1 >> l.y1 >> l.x2 >> l.y2 && op == "line") out.push_back(l);
    }
    return out;
}

// Runs the title scene alone. The tests set ero or nin before run() to choose the state the scene
// is entered with, then read ero and frames_ afterwards.
class TitleScreen : public SceneTest<&Game::game_title> {};

// Return is queued before frame 1, so the scene draws one full frame, reads the key and leaves.
// frames_ is indexed by frame number: index 0 holds what came before frame 1, here nothing, so one
// flip gives a size of two.
TEST_F(TitleScreen, FirstFrameDrawsEverythingInOrderAndReturnClearsOnceMore) {
    harness::SceneRun r = run("0 tap return");
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.flips, 1u);
    ASSERT_EQ(frames_.size(), 2u);
    EXPECT_TRUE(frames_[0].empty());
    const Frame& f = frames_[1];
    // Three calls to set up the page, 72 logo lines (4 passes of 18 strokes) and 17 calls for the
    // menu, texts, digits and keyboard. The ranges below depend on these counts, so an added call
    // shifts them.
    ASSERT_EQ(f.size(), 3u + 72u + 17u);
    EXPECT_EQ(Frame(f.begin(), f.begin() + 3), (Frame{"setactivepage 0", "setvisualpage 1", "clearviewport"}));
    EXPECT_TRUE(
        std::all_of(f.begin() + 3, f.begin() + 75, [](const std::string& c) { return c.starts_with("line "); }));
    // The chosen item is already at 201, not 200, because it steps before its first drawing. The
    // introduction shows just three rows, the fourth still being too low, and the last
    // clearviewport is the one made on leaving.
    EXPECT_EQ(Frame(f.begin() + 75, f.end()), (Frame{
                                                  text_at(30, 160, kInstruction),
                                                  "circle 142 210 5",
                                                  "outtextxy 150 201 " + sjis_hex("スペース連打！"),
                                                  text_at(150, 250, kAlternatingItem),
                                                  text_at(400, 300, kIntroduction[0]),
                                                  text_at(400, 318, kIntroduction[1]),
                                                  text_at(400, 336, kIntroduction[2]),
                                                  "outtextxy 280 380 824f",
                                                  "outtextxy 296 380 824f",
                                                  "outtextxy 312 380 824f",
                                                  "outtextxy 328 380 824f",
                                                  "outtextxy 344 380 8250",
                                                  text_at(200, 380, kAnataWa),
                                                  text_at(360, 380, kNinme),
                                                  "kbhit -1",
                                                  "getch 13",
                                                  "clearviewport",
                                              }));
}

// Return comes in frame 2 so that there are two drawn frames, and the logo of the second can be
// compared with that of the first.
TEST_F(TitleScreen, LogoIsFourPassesOfEighteenStrokesInItsBox) {
    run("2 tap return");
    ASSERT_EQ(frames_.size(), 3u);
    const std::vector<Line> logo = lines(frames_[1]);
    ASSERT_EQ(logo.size(), 72u);
    int sideways_only = 0;
    for (int i = 0; i < 18; i++) {
        const Line& s = logo[i];
        // Stroke i of pass a is at index 18 * a + i, so comparing passes 0 and 1 tells whether the
        // stroke shifts diagonally or just sideways.
        const bool moved_down = logo[18 + i].y1 == s.y1 + 1;
        if (!moved_down) {
            // A 45 degree stroke moved by (1, 1) would slide along itself and gain length rather
            // than thickness, so the sideways strokes are checked to be the short ones that run
            // that way.
            sideways_only++;
            EXPECT_EQ(s.x2 - s.x1, s.y2 - s.y1) << "stroke " << i << " is not at 45 degrees";
            EXPECT_GT(s.x2, s.x1) << "stroke " << i << " does not run down to the right";
            EXPECT_LT(s.x2 - s.x1, 50) << "stroke " << i << " is not short";
        }
        for (int a = 1; a < 4; a++) {
            const Line& c = logo[18 * a + i];
            const int dy = moved_down ? a : 0;
            EXPECT_EQ(c.x1, s.x1 + a) << "stroke " << i << " pass " << a;
            EXPECT_EQ(c.x2, s.x2 + a) << "stroke " << i << " pass " << a;
            EXPECT_EQ(c.y1, s.y1 + dy) << "stroke " << i << " pass " << a;
            EXPECT_EQ(c.y2, s.y2 + dy) << "stroke " << i << " pass " << a;
        }
    }
    EXPECT_EQ(sideways_only, 2);
    // Takes the smallest and largest coordinates over both ends, whichever way a stroke runs. The
    // starting values lie outside the picture, so the first line replaces them.
    auto box = [](auto begin, auto end) {
        std::array<int, 4> b{1000, 1000, -1000, -1000};
        for (auto l = begin; l != end; ++l) {
            b = {std::min({b[0], l->x1, l->x2}), std::min({b[1], l->y1, l->y2}), std::max({b[2], l->x1, l->x2}),
                 std::max({b[3], l->y1, l->y2})};
        }
        return b;
    };
    EXPECT_EQ(box(logo.begin(), logo.begin() + 18), (std::array<int, 4>{35, 25, 355, 75}));
    // Pass 3 is shifted by three pixels, so the right and bottom edges grow from 355 and 75 to 358
    // and 78; the unshifted first pass keeps the left and top at 35 and 25.
    EXPECT_EQ(box(logo.begin(), logo.end()), (std::array<int, 4>{35, 25, 358, 78}));
    EXPECT_EQ(Frame(frames_[2].begin() + 3, frames_[2].begin() + 75),
              Frame(frames_[1].begin() + 3, frames_[1].begin() + 75));
}

// A script line is a frame number, an action and a key. A key given in frame n is read at the end
// of that frame, and one given in frame 0 is read in frame 1. The length of marker_y is also the
// number of flips expected.
struct SwitchCase {
    const char* name;
    int16_t ero_at_entry;
    const char* script;
    std::vector<int> marker_y;  // per frame
    int16_t ero_after;
};

// googletest finds this overload by argument type and prints the case's name in failure messages
// instead of its raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class TitleSwitch : public TitleScreen, public testing::WithParamInterface<SwitchCase> {};

TEST_P(TitleSwitch, MarkerFollowsTheModeFromTheNextFrame) {
    const SwitchCase& c = GetParam();
    ero = c.ero_at_entry;
    harness::SceneRun r = run(c.script);
    ASSERT_TRUE(r.returned);
    // Must be an ASSERT: the loop below indexes frames_ by the length of marker_y, and would run
    // past the end if the scene stopped early.
    ASSERT_EQ(r.flips, c.marker_y.size());
    for (size_t n = 1; n <= c.marker_y.size(); n++) {
        // Frames count from 1 and the vector from 0. The marker is at 210 for ero 0 and at 260 for
        // ero 1.
        const int marker_y = c.marker_y[n - 1];
        EXPECT_EQ(circles(frames_[n]), (std::vector<std::string>{"142 " + std::to_string(marker_y) + " 5"}))
            << "frame " << n;
    }
    EXPECT_EQ(ero, c.ero_after);
}

// With two items, up and down both switch to the other one. The scene reads one key a frame: two
// switches queued in frame 0 give 210, 260, 210, and a Return queued behind a switch is read in
// frame 2, after the switch took effect. The case names become test names, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Keys, TitleSwitch,
    testing::Values(
        SwitchCase{"Space", 0, "1 tap space\n3 tap return", {210, 260, 260}, 1},
        SwitchCase{"CursorDown", 0, "1 tap down\n3 tap return", {210, 260, 260}, 1},
        SwitchCase{"CursorUp", 0, "1 tap up\n3 tap return", {210, 260, 260}, 1},
        SwitchCase{"SpaceFromAlternating", 1, "1 tap space\n3 tap return", {260, 210, 210}, 0},
        SwitchCase{"CursorUpFromAlternating", 1, "2 tap up\n3 tap return", {260, 260, 210}, 0},
        SwitchCase{"ReturnKeepsSpaceMode", 0, "2 tap return", {210, 210}, 0},
        SwitchCase{"ReturnKeepsAlternatingMode", 1, "2 tap return", {260, 260}, 1},
        SwitchCase{
            "TwoQueuedSwitchesOneFrameEach", 0, "0 tap space\n0 tap down\n4 tap return", {210, 260, 210, 210}, 0},
        SwitchCase{"QueuedSwitchBeforeReturnCounts", 0, "0 tap space\n0 tap return", {210, 260}, 1},
        SwitchCase{"OtherKeysIgnored", 0, "0 tap a\n0 tap esc\n0 tap kp1\n4 tap return", {210, 210, 210, 210}, 0}),
    [](const testing::TestParamInfo<SwitchCase>& test) { return std::string(test.param.name); });

struct BobCase {
    const char* name;
    int16_t ero_at_entry;
    const char* script;
    std::vector<std::array<int, 2>> items_y;  // Space item, alternating item, per frame
};

void PrintTo(const BobCase& c, std::ostream* os) { *os << c.name; }

class TitleBobbing : public TitleScreen, public testing::WithParamInterface<BobCase> {};

// The chosen item moves down a pixel a frame through six heights, while the other stays where it
// was left.
TEST_P(TitleBobbing, ChosenItemStepsTheOtherWaits) {
    const BobCase& c = GetParam();
    ero = c.ero_at_entry;
    harness::SceneRun r = run(c.script);
    ASSERT_EQ(r.flips, c.items_y.size());
    for (size_t n = 1; n <= c.items_y.size(); n++) {
        EXPECT_EQ(drawn_y(frames_[n], 150, kSpaceItem), c.items_y[n - 1][0]) << "frame " << n;
        EXPECT_EQ(drawn_y(frames_[n], 150, kAlternatingItem), c.items_y[n - 1][1]) << "frame " << n;
    }
}

// The Space item cycles through 200 to 205 and the alternating one through 250 to 255, each first
// drawn one step in. In the second case frame 5 shows 255, frame 6 is back at 250 and frame 7 at
// 251.
INSTANTIATE_TEST_SUITE_P(Menu, TitleBobbing,
                         testing::Values(
                             // Switched away at 203 and back two frames later: it goes on at 204.
                             BobCase{"SwitchAwayAndBack",
                                     0,
                                     "3 tap space\n5 tap space\n9 tap return",
                                     {{201, 250},
                                      {202, 250},
                                      {203, 250},
                                      {203, 251},
                                      {203, 252},
                                      {204, 252},
                                      {205, 252},
                                      {200, 252},
                                      {201, 252}}},
                             BobCase{
                                 "AlternatingFullCycle",
                                 1,
                                 "7 tap return",
                                 {{200, 251}, {200, 252}, {200, 253}, {200, 254}, {200, 255}, {200, 250}, {200, 251}}}),
                         [](const testing::TestParamInfo<BobCase>& test) { return std::string(test.param.name); });

// The digits run from the most significant to the least, padded with zeros to five.
struct DigitCase {
    int16_t nin;
    std::array<int, 5> digits;
};

void PrintTo(const DigitCase& c, std::ostream* os) { *os << c.nin; }

class TitleChallenger : public TitleScreen, public testing::WithParamInterface<DigitCase> {};

TEST_P(TitleChallenger, FiveFullWidthDigitsWithLeadingZeros) {
    nin = GetParam().nin;
    run("0 tap return");
    const Frame& f = frames_[1];
    // The digits are located as the five calls just before this text, so the test doesn't depend
    // on how much is drawn earlier in the frame.
    auto first = std::find(f.begin(), f.end(), text_at(200, 380, kAnataWa));
    ASSERT_GE(first - f.begin(), 5);
    Frame expected;
    for (int cell = 0; cell < 5; cell++) {
        char hex[8];
        // Full-width digits are consecutive in Shift-JIS from 0x824F for zero, so 4 gives 8253 and
        // 9 gives 8258.
        std::snprintf(hex, sizeof hex, "82%02x", 0x4F + GetParam().digits[cell]);
        expected.push_back(text_at(280 + 16 * cell, 380, hex));
    }
    EXPECT_EQ(Frame(first - 5, first), expected);
}

// 32767 is the largest int16_t, 9999 and 10000 lie on either side of the leading digit's first
// use, and 4096 has a zero between other digits.
INSTANTIATE_TEST_SUITE_P(Nin, TitleChallenger,
                         testing::Values(DigitCase{1, {0, 0, 0, 0, 1}}, DigitCase{32767, {3, 2, 7, 6, 7}},
                                         DigitCase{10000, {1, 0, 0, 0, 0}}, DigitCase{9999, {0, 9, 9, 9, 9}},
                                         DigitCase{4096, {0, 4, 0, 9, 6}}),
                         [](const testing::TestParamInfo<DigitCase>& test) { return std::to_string(test.param.nin); });

// Row r starts at 300 + 18 * r and rises 1.5 a frame, drawn at the truncated height once it is no
// lower than 350. Row 3 starts at 354, is at 351 in frame 3 and so hidden, and appears in frame 4
// at 349.5, drawn at 349. Row 0 would reach 79.5 in frame 148, above the limit of 80, and restarts
// at 350.
TEST_F(TitleScreen, IntroductionRowsRiseAndWrap) {
    harness::SceneRun r = run("", 330);
    // No key is ever sent, so the run ends at its limit of 330 frames with the scene still going.
    ASSERT_FALSE(r.returned);
    ASSERT_EQ(frames_.size(), 331u);
    struct {
        int row, frame, y;
        // clang-format off
    } const cases[] = {
        {0, 1, 300},   {1, 1, 318},         {2, 1, 336},   {0, 2, 298},  // 298.5 truncated
        {3, 1, kNotDrawn}, {3, 3, kNotDrawn}, {3, 4, 349},   {0, 100, 151}, {1, 100, 169},
        {0, 147, 81},  {0, 148, 350},       {0, 149, 348}, {4, 15, kNotDrawn}, {4, 16, 349},
        {7, 51, kNotDrawn}, {7, 52, 349},
        {0, 328, 80},  {0, 329, 350},  // from 350 down to 80 at last, 181 heights
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(drawn_y(frames_[c.frame], 400, kIntroduction[c.row]), c.y) << "row " << c.row << " frame " << c.frame;
    }
}

// The first run leaves its mark on each value checked: the Space item stepped to 201, the
// alternating one reached 255 and introduction row 3 came into view. The second run must show the
// starting positions again, with just ero carried over, so the marker is at 260 and the
// alternating item takes the first step to 251.
TEST_F(TitleScreen, EveryEntryStartsAfreshButKeepsTheMode) {
    run("1 tap space\n6 tap return");
    ASSERT_EQ(ero, 1);
    run("0 tap return");
    const Frame& f = frames_[1];
    EXPECT_EQ(circles(f), (std::vector<std::string>{"142 260 5"}));
    EXPECT_EQ(drawn_y(f, 150, kSpaceItem), 200);
    EXPECT_EQ(drawn_y(f, 150, kAlternatingItem), 251);
    EXPECT_EQ(drawn_y(f, 400, kIntroduction[0]), 300);
    EXPECT_EQ(drawn_y(f, 400, kIntroduction[3]), kNotDrawn);
}

}  // namespace
