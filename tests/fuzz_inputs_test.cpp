// The fuzzers' seed corpus and every crash or broken invariant they ever
// found (fuzz/regressions/), run through the same checks in every build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game_check.hpp"
#include "harness.hpp"
#include "invariants.hpp"
#include "keyscript_check.hpp"

namespace fs = std::filesystem;

namespace {

using harness::slurp;

// Every file kept for `target`, seeds and regressions.
std::vector<fs::path> inputs_of(const std::string& target) {
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path dir = fs::path(RENDA98_FUZZ_DIR) / kind / target;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.is_regular_file() && !entry.path().filename().string().starts_with(".")) {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzInputs, KeyScriptCorpusAndRegressionsPassTheParserChecks) {
    const auto files = inputs_of("keyscript");
    EXPECT_GE(files.size(), 5u);
    for (const auto& file : files) {
        EXPECT_EQ(fuzzcheck::check_keyscript(slurp(file)), "") << file;
    }
}

TEST(FuzzInputs, GameCorpusAndRegressionsKeepEveryInvariant) {
    const auto files = inputs_of("game");
    EXPECT_GE(files.size(), 3u);
    for (const auto& file : files) {
        EXPECT_EQ(fuzzcheck::check_game(slurp(file)), "") << file;
    }
}

TEST(FuzzInputs, QuickSeedPlaysAWholeChallengeAndEndsOnEsc) {
    // The seed that reaches the end, decoded: if the event encoding drifts,
    // the fuzzer starts from nothing.
    const auto events =
        fuzzcheck::decode_events(slurp(fs::path(RENDA98_FUZZ_DIR) / "corpus/game/quick_challenge_then_esc"));
    ASSERT_EQ(events.size(), 10u);
    EXPECT_EQ(events.back().at.flip, 236u);
    EXPECT_EQ(events.back().event.code, 27);
    const uint64_t frames = fuzzcheck::frames_for(events);
    EXPECT_EQ(frames, 244u);
    invariants::ScriptedKeys keys(events);
    invariants::Tally tally;
    EXPECT_EQ(invariants::run_watched(keys, frames, &tally), "");
    EXPECT_TRUE(tally.ended_by_game);
    EXPECT_EQ(tally.flips, 236u);
}

}  // namespace
