// What the window's title says as a game keeping scores goes on: the kept
// bests of the mode the title has chosen, and with --stats the hits a
// second while the ball is charged.
#include "program/run_watch.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "formats/keyscript.hpp"
#include "harness.hpp"
#include "three_challenges.hpp"

namespace platform {
namespace {

// The captions a run of `script` sends, in order, to frame `frames`, with
// `live_rate` as --stats sets it; the kept scores in a folder of their own,
// a best of each mode kept some other day.
std::vector<std::string> captions(const char* script, uint64_t frames, bool live_rate) {
    const harness::TempDir dir;
    std::ofstream(dir / "scores.tsv")
        << "2001-01-01T12:00:00+0000\tspace\t16.000000\t50\t28.21\t5000.000000\tsessions/a.keys\t1\n"
        << "2001-01-01T12:00:00+0000\talternating\t16.000000\t50\t28.21\t200.000000\tsessions/b.keys\t1\n";
    ScoreKeeper keeper;
    std::string error;
    EXPECT_TRUE(keeper.open(
        dir.path(), {"# a test's"}, [](const std::string&) {}, error))
        << error;
    std::vector<std::string> shown;
    RunWatch watch({&keeper, live_rate, 60.0, [&shown](const char* text) { shown.emplace_back(text); }});
    Session session({true, frames, {&keeper.session()}, &watch});
    session.core().input(parse_keyscript(script).events);
    while (!session.over()) session.core().step();
    session.finish();
    keeper.session().end(session.core().frames());
    EXPECT_TRUE(keeper.commit()) << keeper.error();
    return shown;
}

constexpr char kSpaceBests[] = "space mode: today's best none, best ever 5000.000000";
constexpr char kAlternatingBests[] = "alternating mode: today's best none, best ever 200.000000";

// Space on the title turns the marker to the other mode, and back.
TEST(RunWatch, CaptionShowsTheBestsOfTheModeTheTitleHasChosen) {
    EXPECT_EQ(captions("5 char 32\n10 char 32\n", 20, false),
              (std::vector<std::string>{kSpaceBests, kAlternatingBests, kSpaceBests}));
}

// The three challenges to the third's launch: the first's score is today's
// best from the frame after its ball stops; the third's hits a second are
// shown while its ball is charged (written every eight frames), and gone
// once it is launched.
TEST(RunWatch, CaptionShowsTodaysNewBestAndTheHitsASecondWhileTheBallIsCharged) {
    const std::string today = "space mode: today's best 373.868571, best ever 5000.000000";
    EXPECT_EQ(captions(kThreeChallenges, 700, true),
              (std::vector<std::string>{kSpaceBests, today, today + "; 30.0 hits a second", today}));
}

}  // namespace
}  // namespace platform
