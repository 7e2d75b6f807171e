#include <gtest/gtest.h>

#include "../harness.hpp"
#include "backends/headless/headless.hpp"
#include "fake_scenes.hpp"
#include "game/challenge.hpp"
#include "game/globals.hpp"
#include "machine/machine.hpp"

namespace {

struct LoopRun {
    std::vector<std::string> calls;
    int status = 0;  // RunEnded's status, 0 when the loop returned
    std::string console;
};

LoopRun run_loop(int challenges, uint64_t frame_limit = 1000, platform::Backend* backend = nullptr) {
    harness::reset_globals();
    fake::challenges_left = challenges;
    fake::log.clear();
    platform::HeadlessBackend headless({}, {});
    platform::Trace trace;
    trace.open_memory();
    platform::Machine machine(backend ? *backend : headless, trace, frame_limit);
    platform::MachineScope scope(machine);
    LoopRun run;
    testing::internal::CaptureStdout();
    try {
        run_challenges();
    } catch (const platform::RunEnded& ended) {
        run.status = ended.status;
    }
    run.console = testing::internal::GetCapturedStdout();
    run.calls = harness::strip_comments(trace.contents());
    return run;
}

class NoDisplay final : public platform::Backend {
public:
    bool open() override { return false; }
    void close() override {}
    void show(const platform::Page&) override {}
    void take_events(platform::KeyInput&) override {}
};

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
    EXPECT_EQ(nin, 2);  // counted after the last challenge too
    EXPECT_EQ(m, 1);
}

TEST(ChallengeLoop, PagesAlternateAcrossScenesAndChallenges) {
    LoopRun run = run_loop(3);
    EXPECT_EQ(fake::log.size(), 15u);
    EXPECT_EQ(nin, 4);
    int flips = 0;
    for (size_t i = 0; i < run.calls.size(); ++i) {
        if (!run.calls[i].starts_with("setactivepage")) continue;
        // Frame n draws on page (n - 1) mod 2 and shows the other one.
        EXPECT_EQ(run.calls[i], "setactivepage " + std::to_string(flips % 2));
        EXPECT_EQ(run.calls[i + 1], "setvisualpage " + std::to_string((flips + 1) % 2));
        ++flips;
    }
    EXPECT_EQ(flips, 15);
    EXPECT_EQ(active, flips % 2);
}

TEST(ChallengeLoop, ChallengerCountStopsAt32767) {
    harness::reset_globals();
    fake::challenges_left = 3;
    fake::log.clear();
    platform::HeadlessBackend headless({}, {});
    platform::Trace trace;
    platform::Machine machine(headless, trace, 1000);
    platform::MachineScope scope(machine);
    nin = 32766;
    run_challenges();
    EXPECT_EQ(nin, 32767);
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
    NoDisplay no_display;
    LoopRun run = run_loop(1, 1000, &no_display);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.console, "\nBGI Error: Graphics not initialized (use 'initgraph')\n");
    EXPECT_EQ(run.calls, (std::vector<std::string>{"initgraph"}));
}
