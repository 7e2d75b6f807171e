// Whole runs of the game, headless: challenges one after another in both
// modes, the keys handed from scene to scene, the end on ESC.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness.hpp"

namespace {

using Frame = std::vector<std::string>;

struct Scene {
    char kind;  // T title, L power gauge, C charge, F flight, R retry
    std::vector<Frame> frames;
};

bool has_prefix(const Frame& f, const std::string& prefix) {
    return std::any_of(f.begin(), f.end(), [&](const std::string& c) { return c.starts_with(prefix); });
}

char kind_of(const Frame& f) {
    if (has_prefix(f, "outtextxy 30 160 ")) return 'T';
    if (has_prefix(f, "line 505 100 505 300")) return 'L';
    if (has_prefix(f, "line 350 350 350 300")) return 'C';
    if (has_prefix(f, "line 100 350 100 353")) return 'F';
    if (has_prefix(f, "outtextxy 5 ")) return 'R';
    return '?';
}

std::vector<Scene> scenes_of(const std::vector<Frame>& frames) {
    std::vector<Scene> out;
    for (size_t i = 1; i < frames.size(); ++i) {
        char k = kind_of(frames[i]);
        if (out.empty() || out.back().kind != k) out.push_back({k, {}});
        out.back().frames.push_back(frames[i]);
    }
    return out;
}

std::vector<std::string> reads(const Scene& s) {
    std::vector<std::string> out;
    for (const auto& f : s.frames) {
        for (const auto& c : f) {
            if (c.starts_with("getch ")) out.push_back(c);
        }
    }
    return out;
}

// The number in a score line drawn in the frame, e.g. "1000.500000".
std::string shown_number(const Frame& f, const std::string& at, const char* label) {
    const std::string head = "outtextxy " + at + " " + harness::sjis_hex(label);
    const std::string tail = harness::sjis_hex("だ！ ");
    for (const auto& c : f) {
        if (!c.starts_with(head) || !c.ends_with(tail)) continue;
        std::string hex = c.substr(head.size(), c.size() - head.size() - tail.size());
        std::string text;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        return text;
    }
    ADD_FAILURE() << "no score line at " << at;
    return {};
}

// Three challenges: Space mode with a few hits, alternating mode with a few
// hits, Space mode launched at once; then ESC. Keys are typed ahead: each
// scene reads what the one before left in the buffer.
const char kThreeChallenges[] = R"(# challenge 1: Return for the title, two Spaces for the gauge, all at once
0 char 13
0 char 32
0 char 32
# charge screen from flip 4: two presses of Space, then Return
5 down space
7 up space
9 down space
11 up space
12 down return
13 up return
# long after the ball has stopped: Return for the score, Space for the
# retry, then ESC (which the next title drops), a switch to the keypad mode,
# Return, two Spaces
600 char 13
600 char 32
600 char 27
600 char 32
600 char 13
600 char 32
600 char 32
# charge screen from flip 607: keypad 1, 2, 1, then Return
609 down kp1
611 up kp1
611 down kp2
613 up kp2
613 down kp1
615 up kp1
616 down return
617 up return
# score, retry, back to Space mode with cursor down, gauge
1300 char 13
1300 char 32
1300 char 10
1300 char 13
1300 char 32
1300 char 32
# charge screen from flip 1306: Return in its first frame
1306 down return
1307 up return
# score, then ESC; the Space after it is never read
1700 char 13
1700 char 27
1700 char 32
)";

class ThreeChallenges : public ::testing::Test {
protected:
    // One run of the game serves every test of the suite.
    static void SetUpTestSuite() {
        run_ = harness::run_game({"--headless", "--trace", "-"}, kThreeChallenges);
        calls_ = harness::strip_comments(run_.out);
        while (!calls_.empty() && calls_.back().empty()) calls_.pop_back();
        scenes_ = scenes_of(harness::frames(calls_));
    }
    // The scene of the given kind in the given challenge (from 1).
    static const Scene& scene(int challenge, char kind) {
        for (size_t i = 5 * (challenge - 1); i < scenes_.size(); ++i) {
            if (scenes_[i].kind == kind) return scenes_[i];
        }
        static const Scene none{'?', {{}}};
        ADD_FAILURE() << "no scene " << kind << " in challenge " << challenge;
        return none;
    }
    static inline harness::ProcessRun run_;
    static inline std::vector<std::string> calls_;
    static inline std::vector<Scene> scenes_;
};

TEST_F(ThreeChallenges, RunsFifteenScenesInOrderAndEndsWithCloseGraph) {
    EXPECT_EQ(run_.status, 0);
    ASSERT_FALSE(calls_.empty());
    EXPECT_EQ(calls_.front(), "initgraph");
    EXPECT_EQ(calls_.back(), "closegraph");
    std::string order;
    for (const auto& s : scenes_) order += s.kind;
    EXPECT_EQ(order, "TLCFRTLCFRTLCFR");
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "setactivepage 0") +
                  std::count(calls_.begin(), calls_.end(), "setactivepage 1"),
              1701);
}

TEST_F(ThreeChallenges, EverySceneButTheRetryClearsThePageOnItsWayOut) {
    for (size_t i = 0; i < scenes_.size(); ++i) {
        const Scene& s = scenes_[i];
        // The last call of the scene's own: the charge screen's first key
        // sensing and the final closegraph come after it.
        Frame own = s.frames.back();
        while (own.back().starts_with("pc98key ") || own.back() == "closegraph") own.pop_back();
        const std::string& last = own.back();
        if (s.kind == 'R') {
            EXPECT_TRUE(last.starts_with("getch ")) << "scene " << i;
        } else {
            EXPECT_EQ(last, "clearviewport") << "scene " << i << " " << s.kind;
        }
    }
}

TEST_F(ThreeChallenges, TitleCountsTheChallengersAndChargeFollowsTheMode) {
    const char* digits[] = {"１", "２", "３"};
    const char* prompts[] = {"さあ、スペースを連打するんだ！", "さあ、１と２を交互に連打するんだ！",
                             "さあ、スペースを連打するんだ！"};
    for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(has_prefix(scene(c, 'T').frames[0], "outtextxy 344 380 " + harness::sjis_hex(digits[c - 1])));
        EXPECT_TRUE(has_prefix(scene(c, 'C').frames[0], "outtextxy 250 100 " + harness::sjis_hex(prompts[c - 1])));
    }
}

TEST_F(ThreeChallenges, KeysLeftUnreadByOneSceneAreReadByTheNext) {
    using V = std::vector<std::string>;
    EXPECT_EQ(reads(scene(1, 'T')), V{"getch 13"});
    EXPECT_EQ(reads(scene(1, 'L')), (V{"getch 32", "getch 32"}));
    EXPECT_EQ(reads(scene(1, 'R')), V{"getch 32"});
    // the ESC typed after that Space stays for the next title, which drops it
    EXPECT_EQ(reads(scene(2, 'T')), (V{"getch 27", "getch 32", "getch 13"}));
    EXPECT_EQ(reads(scene(2, 'L')), (V{"getch 32", "getch 32"}));
    EXPECT_EQ(reads(scene(3, 'T')), (V{"getch 10", "getch 13"}));
    EXPECT_EQ(reads(scene(3, 'R')), V{"getch 27"});  // the Space typed after the ESC is never read
    for (int c = 1; c <= 3; ++c) {
        // what was hammered on the charge screen went with it: the flight
        // screen reads its Return and nothing else
        EXPECT_EQ(reads(scene(c, 'F')), V{"getch 13"}) << c;
    }
    EXPECT_EQ(reads(scene(1, 'C')), (V{"getch 32", "getch 32", "getch 13"}));
    EXPECT_EQ(reads(scene(2, 'C')), (V{"getch 49", "getch 50", "getch 49", "getch 13"}));
}

TEST_F(ThreeChallenges, BestScoreCarriesOverFromChallengeToChallenge) {
    std::vector<double> scores;
    double best = 0;
    for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE(c);
        const Frame& last = scene(c, 'F').frames.back();
        std::string score = shown_number(last, "100 100", "あなたのポイントは ");
        scores.push_back(std::stod(score));
        best = std::max(best, scores.back());
        char want[32];
        std::snprintf(want, sizeof want, "%10f", best);
        EXPECT_EQ(shown_number(last, "100 75", "今日の最高スコアは "), want);
    }
    // Hammered launches beat the plain one, which scores the least there is.
    EXPECT_GT(scores[0], 320.665714);
    EXPECT_GT(scores[1], 320.665714);
    EXPECT_EQ(scores[2], 320.665714);
}

}  // namespace
