#include <gtest/gtest.h>

#include "../harness.hpp"
#include "fake_scenes.hpp"
#include "game/game.hpp"
#include "machine/machine.hpp"

namespace {

struct LoopRun {
    std::vector<std::string> calls;
    int status = 0;  // the machine's stop status, 0 when the loop returned or the frames ran out
    std::string console;
    Globals globals;  // as the loop left them
};

// The challenge loop on a machine of its own, frame by frame, until it
// returns, the machine stops or `frame_limit` frames have run.
LoopRun run_loop(int challenges, uint64_t frame_limit = 1000, bool graphics = true, const Globals& start = {}) {
    fake::challenges_left = challenges;
    fake::log.clear();
    platform::Trace trace;
    trace.open_memory();
    platform::Machine machine(trace, nullptr, graphics);
    Game game(machine, start);
    Scene main = game.run_challenges();
    FrameDriver driver(main);
    LoopRun run;
    testing::internal::CaptureStdout();
    while (!driver.done() && !machine.stopped() && machine.flips() < frame_limit) driver.step();
    run.console = testing::internal::GetCapturedStdout();
    run.status = machine.stop_status();
    run.calls = harness::strip_comments(trace.contents());
    run.globals = game;
    return run;
}

}  // namespace

TEST(ChallengeLoop, OneChallengeRunsTheFiveScenesThenClosesGraphics) {
    LoopRun run = run_loop(1);
    EXPECT_EQ(fake::log, (std::vector<std::string>{"title", "level", "charge", "flight", "retry"}));
    ASSERT_GE(run.calls.size(), 5u);
    EXPECT_EQ(run.calls[0], "initgraph");
    EXPECT_EQ(run.calls[1], "setactivepage 0");
    EXPECT_EQ(run.calls[2], "setvisualpage 1");
    EXPECT_EQ(run.calls[3], "clearviewport");
    EXPECT_EQ(run.calls.back(), "closegraph");
    EXPECT_EQ(run.globals.nin, 2);  // counted after the last challenge too
    EXPECT_EQ(run.globals.m, 1);
}

TEST(ChallengeLoop, PagesAlternateAcrossScenesAndChallenges) {
    LoopRun run = run_loop(3);
    EXPECT_EQ(fake::log.size(), 15u);
    EXPECT_EQ(run.globals.nin, 4);
    int flips = 0;
    for (size_t i = 0; i < run.calls.size(); ++i) {
        if (!run.calls[i].starts_with("setactivepage")) continue;
        // Frame n draws on page (n - 1) mod 2 and shows the other one.
        EXPECT_EQ(run.calls[i], "setactivepage " + std::to_string(flips % 2));
        EXPECT_EQ(run.calls[i + 1], "setvisualpage " + std::to_string((flips + 1) % 2));
        ++flips;
    }
    EXPECT_EQ(flips, 15);
    EXPECT_EQ(run.globals.active, flips % 2);
}

TEST(ChallengeLoop, ChallengerCountStopsAt32767) {
    Globals start;
    start.nin = 32766;
    LoopRun run = run_loop(3, 1000, true, start);
    EXPECT_EQ(run.globals.nin, 32767);
}

TEST(ChallengeLoop, FrameLimitStopsAsTheNextFlipBegins) {
    LoopRun run = run_loop(1000, 7);
    EXPECT_EQ(run.status, 0);
    int flips = 0;
    for (const auto& c : run.calls) flips += c.starts_with("setactivepage");
    EXPECT_EQ(flips, 7);
    // The last frame ran whole: the stop came before any call of flip 8.
    EXPECT_EQ(run.calls.back(), "line 0 0 10 10");
}

TEST(ChallengeLoop, WithoutGraphicsTheFirstFlipStopsWithTheBgiError) {
    LoopRun run = run_loop(1, 1000, false);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.console, "\nBGI Error: Graphics not initialized (use 'initgraph')\n");
    EXPECT_EQ(run.calls, (std::vector<std::string>{"initgraph"}));
}
