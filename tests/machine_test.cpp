// When scripted key events take effect: right after a page flip, or just
// before a given keyboard poll of the frame.
#include <gtest/gtest.h>

#include "game/game.hpp"
#include "harness.hpp"

namespace {

// Two frames, each polling the keyboard four ways after its flip.
Scene four_polls_a_frame(Game& game) {
    for (int frame = 0; frame < 2; ++frame) {
        co_await game.flip_pages();
        game.kbhit();
        game.pc98key(kKeyGroupState, kGroup6);
        game.kbhit();
        game.pc98key(kKeyGroupState, kGroup6);
    }
}

std::vector<std::string> polls_of(const std::vector<std::string>& calls) {
    std::vector<std::string> polls;
    for (const auto& c : calls) {
        if (c.starts_with("kbhit") || c.starts_with("pc98key")) polls.push_back(c);
    }
    return polls;
}

}  // namespace

TEST(EventTiming, StampPicksTheFlipAndThePollWithinItsFrame) {
    struct Case {
        std::string script;
        std::vector<std::string> polls;  // frame 1's four, then frame 2's
    };
    const Case cases[] = {
        {"",
         {"kbhit 0", "pc98key 4 6 0", "kbhit 0", "pc98key 4 6 0", "kbhit 0", "pc98key 4 6 0", "kbhit 0",
          "pc98key 4 6 0"}},
        // n alone is n.0: in before the first poll after flip n.
        {"1 down space",
         {"kbhit -1", "pc98key 4 6 16", "kbhit -1", "pc98key 4 6 16", "kbhit -1", "pc98key 4 6 16", "kbhit -1",
          "pc98key 4 6 16"}},
        {"1.2 down space",
         {"kbhit 0", "pc98key 4 6 0", "kbhit -1", "pc98key 4 6 16", "kbhit -1", "pc98key 4 6 16", "kbhit -1",
          "pc98key 4 6 16"}},
        {"1.3 down space\n1.3 up space",
         {"kbhit 0", "pc98key 4 6 0", "kbhit 0", "pc98key 4 6 0", "kbhit -1", "pc98key 4 6 0", "kbhit -1",
          "pc98key 4 6 0"}},
        // An index past the frame's polls lands just before the next flip.
        {"1.9 down space",
         {"kbhit 0", "pc98key 4 6 0", "kbhit 0", "pc98key 4 6 0", "kbhit -1", "pc98key 4 6 16", "kbhit -1",
          "pc98key 4 6 16"}},
        {"2.1 down space",
         {"kbhit 0", "pc98key 4 6 0", "kbhit 0", "pc98key 4 6 0", "kbhit 0", "pc98key 4 6 16", "kbhit -1",
          "pc98key 4 6 16"}},
        // A tap types its character but leaves no trace in the key map.
        {"1.1 tap space",
         {"kbhit 0", "pc98key 4 6 0", "kbhit -1", "pc98key 4 6 0", "kbhit -1", "pc98key 4 6 0", "kbhit -1",
          "pc98key 4 6 0"}},
    };
    for (const auto& c : cases) {
        auto run = harness::run_scene(four_polls_a_frame, c.script);
        EXPECT_TRUE(run.returned);
        EXPECT_EQ(polls_of(run.calls), c.polls) << "script: " << c.script;
    }
}

TEST(EventTiming, EventsBeforeTheFirstFrameAreInAtItsFirstPoll) {
    auto run = harness::run_scene(four_polls_a_frame, "0 char 65\n0 down space\n");
    auto polls = polls_of(run.calls);
    ASSERT_EQ(polls.size(), 8u);
    EXPECT_EQ(polls[0], "kbhit -1");
    EXPECT_EQ(polls[1], "pc98key 4 6 16");
}
