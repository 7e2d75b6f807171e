// The game's core as its hosts drive it: several in one process, each its
// own machine and game; the frame limit the host's; the page and the end.
#include "core/game_core.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/keyscript.hpp"
#include "harness.hpp"
#include "three_challenges.hpp"

namespace platform {
namespace {

const std::string kSource = RENDA98_SOURCE_DIR;

std::vector<ScriptedEvent> demo_events(const std::string& name) {
    ParseResult script = parse_keyscript(harness::slurp(kSource + "/demos/" + name + ".keys"));
    EXPECT_EQ(script.error, "");
    return script.events;
}

// Cores stepped in turn, one frame each, each on its own key script, until
// all have ended; their traces, in order.
std::vector<std::string> side_by_side(const std::vector<std::string>& demos) {
    std::vector<std::unique_ptr<GameCore>> cores;
    for (const std::string& demo : demos) {
        cores.push_back(std::make_unique<GameCore>());
        cores.back()->trace().open_memory();
        cores.back()->input(demo_events(demo));
    }
    for (bool going = true; going;) {
        going = false;
        for (auto& core : cores) {
            if (core->ended()) continue;
            core->step();
            going = true;
        }
    }
    std::vector<std::string> traces;
    for (auto& core : cores) {
        EXPECT_EQ(core->status(), 0);
        traces.push_back(core->trace().contents());
    }
    return traces;
}

TEST(GameCore, CoresSideBySideEachPlayTheirOwnGame) {
    const std::string space = harness::gunzip(kSource + "/tests/demos/space.trace.gz");
    const std::string keypad = harness::gunzip(kSource + "/tests/demos/keypad.trace.gz");
    struct Case {
        std::vector<std::string> demos;
        std::vector<const std::string*> kept;
    };
    const Case cases[] = {
        {{"space", "space"}, {&space, &space}},
        {{"space", "keypad"}, {&space, &keypad}},
        {{"keypad", "space", "keypad"}, {&keypad, &space, &keypad}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.demos));
        const std::vector<std::string> traces = side_by_side(c.demos);
        ASSERT_EQ(traces.size(), c.kept.size());
        for (size_t i = 0; i < traces.size(); ++i) {
            EXPECT_TRUE(traces[i] == *c.kept[i]) << "core " << i << " differs from the kept trace of " << c.demos[i];
        }
    }
}

// Stepping N frames and stopping is what --frames N does; the page the core
// offers is the drawing the next flip shows, and at the game's end the page
// left on show.
TEST(GameCore, TheHostsFrameLimitGivesTheTraceOfFramesN) {
    for (const uint64_t frames : {1u, 2u, 17u, 400u}) {
        SCOPED_TRACE(frames);
        GameCore core;
        core.trace().open_memory();
        core.input(demo_events("space"));
        for (uint64_t i = 0; i < frames; ++i) core.step();
        EXPECT_EQ(core.frames(), frames);
        EXPECT_FALSE(core.ended());
        const harness::ProcessRun run = harness::run_game({"--headless", "--keys", kSource + "/demos/space.keys",
                                                           "--frames", std::to_string(frames), "--trace", "-"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(core.trace().contents() == run.out);
    }
}

TEST(GameCore, EscAtTheRetryPromptEndsTheRunAndStepsDoNothingMore) {
    GameCore core;
    core.input(demo_events("space"));
    while (!core.ended()) core.step();
    const uint64_t frames = core.frames();
    EXPECT_EQ(core.status(), 0);
    const Page shown = core.page();
    core.step();
    EXPECT_EQ(core.frames(), frames);
    EXPECT_TRUE(core.page().bits == shown.bits);
    EXPECT_FALSE(core.keyboard().has_char());
}

// Keys handed in live, stamped with the point reached, play as the same
// keys in a script stamped where they came in.
TEST(GameCore, LiveKeysComeInAtThePointReached) {
    GameCore live;
    live.trace().open_memory();
    std::vector<ScriptedEvent> taken;
    for (uint64_t frame = 0; frame < 300; ++frame) {
        if (frame % 7 == 3) {
            const ScriptedEvent down{live.at(), {KeyEvent::Kind::down, 0x34, 32}};
            live.live_keys().apply(down.event);
            taken.push_back(down);
        }
        if (frame % 7 == 5) {
            const ScriptedEvent up{live.at(), {KeyEvent::Kind::up, 0x34, kNoChar}};
            live.live_keys().apply(up.event);
            taken.push_back(up);
        }
        if (frame == 100) {
            const ScriptedEvent chr{live.at(), {KeyEvent::Kind::chr, kNoScan, 13}};
            live.input(chr);
            taken.push_back(chr);
        }
        live.step();
    }
    GameCore scripted;
    scripted.trace().open_memory();
    scripted.input(taken);
    for (uint64_t frame = 0; frame < 300; ++frame) scripted.step();
    EXPECT_TRUE(live.trace().contents() == scripted.trace().contents());
    EXPECT_NE(live.trace().contents().find("getch 13"), std::string::npos) << "the Return came in";
}

// The title is on from the run's first frame to the frame whose Return ends
// it, and again from each challenge's first frame after: three challenges
// whose titles end in frames 1, 303 and 595, each after the retry's Space.
TEST(GameCore, TheReadingSaysWhileTheTitleIsOn) {
    GameCore core;
    core.input(parse_keyscript(kThreeChallenges).events);
    std::vector<std::pair<uint64_t, uint64_t>> titles;  // frames run with the title on, first and last
    uint64_t began = 0;
    bool before = true;
    while (!core.ended()) {
        core.step();
        const bool on = core.reading().on_title;
        if (on && !before) began = core.frames();
        if (before && !on) titles.emplace_back(began, core.frames());
        before = on;
    }
    const std::vector<std::pair<uint64_t, uint64_t>> expected{{0, 1}, {302, 303}, {594, 595}};
    EXPECT_EQ(titles, expected);
}

// Each challenge goes through the five screens in their order, and the
// reading says which is on after each frame: the first title ends in the
// run's first frame, the others come on in frames 302 and 594 (as above),
// and after the last challenge's retry none is on.
TEST(GameCore, TheReadingSaysWhichScreenIsOn) {
    GameCore core;
    core.input(parse_keyscript(kThreeChallenges).events);
    std::vector<GameScreen> screens;
    std::vector<uint64_t> titles;  // the frames each title came on at
    while (!core.ended()) {
        core.step();
        const GameReading game = core.reading();
        if (screens.empty() || screens.back() != game.screen) {
            screens.push_back(game.screen);
            if (game.screen == GameScreen::title) titles.push_back(core.frames());
        }
        EXPECT_EQ(game.on_title, game.screen == GameScreen::title);
    }
    using enum GameScreen;
    const std::vector<GameScreen> expected{level, charge, flight, retry,  title,  level, charge, flight,
                                           retry, title,  level,  charge, flight, retry, none};
    EXPECT_EQ(screens, expected);
    EXPECT_EQ(titles, (std::vector<uint64_t>{302, 594}));
}

}  // namespace
}  // namespace platform
