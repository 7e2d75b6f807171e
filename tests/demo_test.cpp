// The shipped demos, played in the window and recorded there, replay
// headless to the traces kept of them: a change to any frame of either
// fails here, and says which frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "harness.hpp"

namespace {

const std::string kSource = RENDA98_SOURCE_DIR;

std::vector<std::string> kept_trace(const std::string& name) {
    return harness::split_lines(harness::gunzip(kSource + "/tests/demos/" + name + ".trace.gz"));
}

// The score the flight screen shows, from the readable copy of its text.
double score_of(const std::vector<std::string>& trace) {
    // The hex finds the line by what was drawn; the number is then read from the UTF-8 copy that
    // follows on the same line. Only the first score line counts, and std::stod stops at the text
    // after the number.
    const std::string prefix = "outtextxy 100 100 " + harness::sjis_hex("あなたのポイントは");
    const std::string label = "あなたのポイントは";
    for (const std::string& line : trace) {
        if (!line.starts_with(prefix)) continue;
        return std::stod(line.substr(line.find(label) + label.size()));
    }
    // Below any score asked for, so a trace without a score line fails the comparison.
    return -1;
}

bool draws(const std::vector<std::string>& trace, std::string_view utf8) {
    std::string hex = harness::sjis_hex(utf8);
    // The space before and the " #" after make the match cover the whole drawn text, not a part of
    // a longer one.
    hex.insert(hex.begin(), ' ');
    hex += " #";
    return std::any_of(trace.begin(), trace.end(), [&](const std::string& l) { return l.find(hex) != l.npos; });
}

TEST(Demos, EachReplaysToItsKeptTraceFrameForFrame) {
    for (const std::string name : {"space", "keypad"}) {
        SCOPED_TRACE(name);
        const auto run =
            harness::run_game({"--headless", "--keys", kSource + "/demos/" + name + ".keys", "--trace", "-"});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> now = harness::split_lines(run.out);
        const std::vector<std::string> kept = kept_trace(name);
        // Must stop the test here, as back() on an empty vector is undefined.
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(kept.back(), "closegraph") << "a demo plays to the end of the game";
        size_t at = 0;
        uint64_t frame = 0;
        // Stops at the first difference or at the end of the shorter trace. The frame is the
        // number of flips matched so far, so a difference before the first flip is reported as
        // frame 0.
        for (; at < now.size() && at < kept.size() && now[at] == kept[at]; ++at) {
            if (now[at].starts_with("setactivepage")) ++frame;
        }
        // Lines left over in either trace mean a difference, which also catches one trace being
        // only the beginning of the other.
        if (at < now.size() || at < kept.size()) {
            ADD_FAILURE() << "demos/" << name << ".keys: frame " << frame << " differs at trace line " << at + 1
                          << ":\n  kept: " << (at < kept.size() ? kept[at] : "(end of trace)")
                          << "\n  now:  " << (at < now.size() ? now[at] : "(end of trace)")
                          << "\n(if the change is meant, write the traces anew: tools/record_demos.sh --traces)";
        }
    }
}

TEST(Demos, OneForEachModeAndALongFlight) {
    const std::vector<std::string> space = kept_trace("space");
    const std::vector<std::string> keypad = kept_trace("keypad");
    EXPECT_TRUE(draws(space, "さあ、スペースを連打するんだ！"));
    EXPECT_FALSE(draws(space, "さあ、１と２を交互に連打するんだ！"));
    EXPECT_TRUE(draws(keypad, "さあ、１と２を交互に連打するんだ！"));
    EXPECT_FALSE(draws(keypad, "さあ、スペースを連打するんだ！"));
    // Every pass of the right edge adds 600.
    EXPECT_GE(score_of(space), 1200) << "the Space demo's ball passes the right edge twice";
    // Five passes of the right edge at 600 each make 3000.
    EXPECT_GE(score_of(keypad), 3000) << "the keypad demo's ball flies over five screens";
}

}  // namespace
