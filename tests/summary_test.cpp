// A run's summary as the program prints it (--summary): the hits, the hits
// a second, the launch speed and the score of each challenge, checked
// against what the game's rules give for hand-made key scripts and for the
// demos.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "formats/summary.hpp"
#include "harness.hpp"
#include "three_challenges.hpp"

namespace {

constexpr char kHeader[] =
    "challenger\tmode\tpower\thits\thit_frames\thits_per_second_at_56.42\thits_per_second_at_60\tlaunch_speed\tscore\t"
    "best";

// Every challenge below fixes the gauge in its 48th frame, at level 192
// after that frame's step: hiki = 192 / 12 = 16. A challenge whose title
// reads Return in frame t has gauge frame k in frame t + k and charge frame
// j in frame t + 49 + j.
//
// Launched in charge frame 1 without a hit: modo = 0 + 5. The flight
// divides it, v = 5 / 1.4, and the ball moves v, v - 0.02, ... for 179
// frames (the 179th step takes modo to 0): x = 179 v - 0.02 * 178 * 179 / 2
// = 320.665714..., on the first screen. The charge screen runs 53 frames
// (x from 380 by 5 to 640), so a challenge begun at t stops in t + 281.
constexpr char kNoHit[] = R"(0 char 13
49 char 32
50 char 32
51 down return
52 up return
300 char 13
301 char 27
)";

// Space down from the start of charge frame 2 is sensed before the flip of
// charge frame 3: one hit there, x = 380 - 16. Return in charge frame 4:
// modo = 0.025 * 16 + 5 = 5.4. The hit's frame to the launch's: 2 frames,
// 1 * 56.42 / 2 = 28.21 a second (30.00 at 60). v = 5.4 / 1.4 rolls 193
// frames: x = 193 v - 0.02 * 192 * 193 / 2 = 373.868571...
constexpr char kOneHit[] = R"(0 char 13
49 char 32
50 char 32
52 down space
54 down return
54 up space
55 up return
400 char 13
401 char 27
)";

// kOneHit's Space held through charge frames 3 and 4 with the host's
// repeats of its character: the key map does not change, so the game counts
// the one hit, and so does the summary.
constexpr char kHeldSpace[] = R"(0 char 13
49 char 32
50 char 32
52 down space
52.3 char 32
53 char 32
53.2 char 32
54 down return
54 char 32
54 up space
55 up return
400 char 13
401 char 27
)";

// The alternating mode (Space on the title, then Return), keypad 1 and 2
// in turn one a frame for 40 frames, Return in the 40th: 40 hits in 40
// frames, 56.42 a second at the PC-98's pace, 60.00 at 60. Each frame takes
// the distance d from 380 to 0.975 d and adds 16, so at the launch
// d = 640 (1 - 0.975^39) and modo = 5 + 16 (1 - 0.975^39) = 15.039263 (the
// hit of the launch frame moves the ball, not the speed). Worked out in
// exact arithmetic, frame by frame: the ball passes the right edge four
// times and stops at 311.932476... on the fifth screen: 2711.932476.
std::string fastest_alternation() {
    std::string script = "0 char 32\n0 char 13\n50 char 32\n51 char 32\n";
    for (int j = 1; j <= 40; ++j) {
        const std::string at = std::to_string(51 + j);
        if (j % 2 == 1) {
            if (j > 1) script += at + " up kp2\n";
            script += at + " down kp1\n";
        } else {
            script += at + " up kp1\n" + at + " down kp2\n";
        }
    }
    return script + "91 down return\n92 up kp2\n92 up return\n700 char 13\n701 char 27\n";
}

// kNoHit's ball stops in frame 282; a Return typed in that very frame is
// read by the stop frame's key test and ends the flight screen at once (its
// score is never on show). Space again at the retry prompt, and challenger 2
// (title in frame 284) plays kOneHit's challenge: a best beaten.
constexpr char kReturnAtTheStop[] = R"(0 char 13
49 char 32
50 char 32
51 down return
52 up return
282 char 13
283 char 32
284 char 13
332 char 32
333 char 32
335 down space
337 down return
337 up space
338 up return
600 char 13
601 char 27
)";

// kNoHit's challenge as a recording of a session stopped while its ball
// rolls (frame 250), or once it has stopped (frame 290): the summary plays
// to the end the recording marks, where the session stopped, and counts
// only what was played.
constexpr char kStoppedRolling[] = "0 char 13\n49 char 32\n50 char 32\n51 down return\n52 up return\n250 end\n";
constexpr char kStoppedAfterTheStop[] = "0 char 13\n49 char 32\n50 char 32\n51 down return\n52 up return\n290 end\n";

struct SummaryCase {
    const char* name;
    std::string script;
    std::vector<std::string> rows;  // challenge rows, then the total
};

const std::vector<SummaryCase>& summary_cases() {
    static const std::vector<SummaryCase> cases = {
        {"no hit",
         kNoHit,
         {"1\tspace\t16.000000\t0\t0\t0.00\t0.00\t5.000000\t320.665714\t320.665714",
          "total\t\t\t0\t0\t0.00\t0.00\t\t\t320.665714"}},
        {"one hit",
         kOneHit,
         {"1\tspace\t16.000000\t1\t2\t28.21\t30.00\t5.400000\t373.868571\t373.868571",
          "total\t\t\t1\t2\t28.21\t30.00\t\t\t373.868571"}},
        {"Space held with its repeats",
         kHeldSpace,
         {"1\tspace\t16.000000\t1\t2\t28.21\t30.00\t5.400000\t373.868571\t373.868571",
          "total\t\t\t1\t2\t28.21\t30.00\t\t\t373.868571"}},
        {"fastest alternation",
         fastest_alternation(),
         {"1\talternating\t16.000000\t40\t40\t56.42\t60.00\t15.039263\t2711.932476\t2711.932476",
          "total\t\t\t40\t40\t56.42\t60.00\t\t\t2711.932476"}},
        {"Return waiting at the stop frame",
         kReturnAtTheStop,
         {"1\tspace\t16.000000\t0\t0\t0.00\t0.00\t5.000000\t320.665714\t320.665714",
          "2\tspace\t16.000000\t1\t2\t28.21\t30.00\t5.400000\t373.868571\t373.868571",
          "total\t\t\t1\t2\t28.21\t30.00\t\t\t373.868571"}},
        {"a session stopped while the ball rolls", kStoppedRolling, {"total\t\t\t0\t0\t0.00\t0.00\t\t\t  0.000000"}},
        {"a session stopped once the ball stopped",
         kStoppedAfterTheStop,
         {"1\tspace\t16.000000\t0\t0\t0.00\t0.00\t5.000000\t320.665714\t320.665714",
          "total\t\t\t0\t0\t0.00\t0.00\t\t\t320.665714"}},
        {"three challenges, a best not beaten, then beaten",
         kThreeChallenges,
         {"1\tspace\t16.000000\t1\t2\t28.21\t30.00\t5.400000\t373.868571\t373.868571",
          "2\tspace\t16.000000\t0\t0\t0.00\t0.00\t5.000000\t320.665714\t373.868571",
          "3\tspace\t16.000000\t3\t6\t28.21\t30.00\t6.141725\t483.328239\t483.328239",
          "total\t\t\t4\t8\t28.21\t30.00\t\t\t483.328239"}},
    };
    return cases;
}

std::string written(const harness::TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir / name;
    std::ofstream(path) << text;
    return path;
}

// The table's score and best as the flight screen prints them, %10f: ten
// characters at least, spaces first, in the table and in the lines for a
// person alike. No challenge of the game scores under 100 (the slowest
// launch rolls to 320.665714), so the width shows only in the format itself.
TEST(Summary, RowsWriteTheScoreAndTheBestAsTheFlightScreenPrintsThem) {
    struct Case {
        double point;
        double best;
        const char* row;   // from the score on
        const char* text;  // from the score on, to the total's best
    };
    for (const Case& c :
         {Case{42.5, 1599.157205, "5.000000\t 42.500000\t1599.157205",
               "score  42.500000, best 1599.157205\ntotal: 1 challenge, 0 hits in 0 frames: 0.00 a second at "
               "56.42, 0.00 at 60; best 1599.157205\n"},
          Case{1599.157205, 42.5, "5.000000\t1599.157205\t 42.500000",
               "score 1599.157205, best  42.500000\ntotal: 1 challenge, 0 hits in 0 frames: 0.00 a second at "
               "56.42, 0.00 at 60; best  42.500000\n"}}) {
        SCOPED_TRACE(c.row);
        platform::ChallengeResult result;
        result.challenger = 7;
        result.power = Extended{16};
        result.launch_speed = Extended{5};
        result.point = c.point;
        result.best = c.best;
        EXPECT_EQ(platform::summary_row(result, 60.0), std::string("7\tspace\t16.000000\t0\t0\t0.00\t0.00\t") + c.row);
        const std::string text = platform::summary({result}, platform::SummaryFormat::text, 60.0);
        EXPECT_EQ(text.substr(text.find("score ")), c.text);
    }
}

TEST(Summary, HandMadeScriptsGiveWhatTheRulesGive) {
    const harness::TempDir dir;
    for (const SummaryCase& c : summary_cases()) {
        SCOPED_TRACE(c.name);
        const harness::ProcessRun run =
            harness::run_game({"--summary", written(dir, "keys", c.script), "--summary-format", "tsv"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        std::vector<std::string> want{kHeader};
        want.insert(want.end(), c.rows.begin(), c.rows.end());
        EXPECT_EQ(harness::split_lines(run.out), want);
    }
}

// The same lines for a person: the game's own %10f for the score and the
// best, and which pace each hits a second is at.
TEST(Summary, TextSaysWhichPaceIsWhich) {
    const harness::TempDir dir;
    const harness::ProcessRun run =
        harness::run_game({"--summary", written(dir, "keys", kThreeChallenges), "--fps", "30"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(harness::split_lines(run.out),
              (std::vector<std::string>{
                  "challenger 1, space mode: power 16.000000, 1 hit in 2 frames: 28.21 a second at the PC-98's 56.42 "
                  "frames a second, 15.00 at 30 (--fps); launch speed 5.400000, score 373.868571, best 373.868571",
                  "challenger 2, space mode: power 16.000000, 0 hits in 0 frames: 0.00 a second at the PC-98's 56.42 "
                  "frames a second, 0.00 at 30 (--fps); launch speed 5.000000, score 320.665714, best 373.868571",
                  "challenger 3, space mode: power 16.000000, 3 hits in 6 frames: 28.21 a second at the PC-98's 56.42 "
                  "frames a second, 15.00 at 30 (--fps); launch speed 6.141725, score 483.328239, best 483.328239",
                  "total: 3 challenges, 4 hits in 8 frames: 28.21 a second at 56.42, 15.00 at 30; best 483.328239",
              }));
}

// --summary - reads the script from standard input; beside the summary a
// headless run's other outputs work as ever.
TEST(Summary, FromStandardInputBesideATrace) {
    const harness::TempDir dir;
    harness::Launch launch;
    launch.input = kNoHit;
    const harness::ProcessRun run =
        harness::run_game({"--summary", "-", "--summary-format", "tsv", "--trace", dir / "trace"}, {}, launch);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(harness::split_lines(run.out),
              (std::vector<std::string>{kHeader, summary_cases()[0].rows[0], summary_cases()[0].rows[1]}));
    EXPECT_NE(harness::slurp(dir / "trace").find("closegraph"), std::string::npos);
}

TEST(Summary, RefusesWhatWouldMixOrConflict) {
    const harness::TempDir dir;
    const std::string keys = written(dir, "keys", kNoHit);
    const std::vector<std::vector<std::string>> bad = {
        {"--summary", keys, "--keys", keys},
        {"--summary", keys, "--trace", "-"},
        {"--summary", keys, "--summary-format", "csv"},
        {"--summary", ""},
    };
    for (const auto& args : bad) {
        const harness::ProcessRun run = harness::run_game(args);
        EXPECT_EQ(run.status, 2) << args[2];
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(harness::split_lines(run.err).size(), 1u) << run.err;
    }
}

// The trace of a run with the charge screen's sensed key groups and what
// the flight screen drew.
struct TracedChallenge {
    unsigned hits = 0;
    unsigned hit_frames = 0;
    std::string score, best;  // as drawn
};

std::string drawn_number(const std::string& line, const char* label) {
    const std::string head = harness::sjis_hex(label), tail = harness::sjis_hex("だ！ ");
    const size_t at = line.find(head);
    if (at == std::string::npos || !line.ends_with(tail)) return {};
    const std::string hex = line.substr(at + head.size(), line.size() - at - head.size() - tail.size());
    std::string text;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return text;
}

// The hits of the charge screens, by its rules applied to the key groups
// the trace shows it sensed: in Space mode a changed group 6 with Space
// down, in the alternating mode the keypad key whose turn it is down alone;
// none once group 3 has shown Return.
std::vector<TracedChallenge> traced_challenges(const std::vector<std::string>& trace, bool space_mode) {
    std::vector<TracedChallenge> out;
    unsigned frame = 0, first_hit = 0, old6 = 0, konko = 0;
    bool charging = false;
    for (const std::string& line : trace) {
        unsigned group = 0, bits = 0;
        if (line.starts_with("setactivepage")) ++frame;
        if (line == "pc98key 3 0 0") {
            charging = true;
            old6 = konko = first_hit = 0;
            out.emplace_back();
        }
        if (std::sscanf(line.c_str(), "pc98key 4 %u %u", &group, &bits) == 2 && charging) {
            TracedChallenge& c = out.back();
            const auto hit = [&](unsigned at) {
                ++c.hits;
                if (first_hit == 0) first_hit = at;
            };
            // Group 6 is sensed before the flip of the frame it counts in.
            if (group == 6 && space_mode && bits != old6 && (bits & 0x10) != 0) hit(frame + 1);
            if (group == 6) old6 = bits;
            const bool both = (bits & 0x0C) == 0x0C;
            if (group == 9 && !space_mode && !both && (bits & (konko == 0 ? 0x04 : 0x08)) != 0) {
                hit(frame);
                konko ^= 1;
            }
            if (group == 3 && (bits & 0x10) != 0) {
                charging = false;
                c.hit_frames = first_hit == 0 ? 0 : frame - first_hit + 1;
            }
        }
        if (!out.empty() && line.starts_with("outtextxy 100 100 "))
            out.back().score = drawn_number(line, "あなたのポイントは ");
        if (!out.empty() && line.starts_with("outtextxy 100 75 "))
            out.back().best = drawn_number(line, "今日の最高スコアは ");
    }
    return out;
}

// The demos: the power from the marker each froze on the way down (y 108 in
// space.keys: level 192 drawn, 188 after the frame's step, hiki 188 / 12;
// y 104 in keypad.keys: 196 drawn, hiki 192 / 12), the hits by the charge
// screen's rules from the key groups it sensed, the score and the best as
// the flight screen drew them.
TEST(Summary, DemosAsTheGameCountedAndDrewThem) {
    struct Demo {
        const char* name;
        bool space_mode;
        const char* power;
    };
    for (const Demo& demo : {Demo{"space", true, "15.666667"}, Demo{"keypad", false, "16.000000"}}) {
        SCOPED_TRACE(demo.name);
        const harness::TempDir dir;
        const harness::ProcessRun run =
            harness::run_game({"--summary", std::string(RENDA98_SOURCE_DIR) + "/demos/" + demo.name + ".keys",
                               "--summary-format", "tsv", "--trace", dir / "trace"});
        ASSERT_EQ(run.status, 0);
        const std::vector<std::string> rows = harness::split_lines(run.out);
        const std::vector<TracedChallenge> traced =
            traced_challenges(harness::strip_comments(harness::slurp(dir / "trace")), demo.space_mode);
        ASSERT_EQ(traced.size(), 1u);
        ASSERT_EQ(rows.size(), 3u);
        const std::vector<std::string> row = harness::tab_fields(rows[1]);
        ASSERT_EQ(row.size(), 10u);
        EXPECT_EQ(row[1], demo.space_mode ? "space" : "alternating");
        EXPECT_EQ(row[2], demo.power);
        EXPECT_EQ(row[3], std::to_string(traced[0].hits));
        EXPECT_EQ(row[4], std::to_string(traced[0].hit_frames));
        EXPECT_EQ(row[8], traced[0].score);
        EXPECT_EQ(row[9], traced[0].best);
        char rate[32];
        std::snprintf(rate, sizeof rate, "%.2f", traced[0].hits * 56.42 / traced[0].hit_frames);
        EXPECT_EQ(row[5], rate);
        EXPECT_GT(traced[0].hits, 100u);  // the demos hammer
    }
}

}  // namespace
