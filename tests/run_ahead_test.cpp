// Run-ahead as a host runs it: the page shown after each real frame is the
// page of the run never run ahead, N frames on, while the core itself plays
// only the real frames: its trace and what its observer is told are the
// run's own.
#include "core/run_ahead.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/keyscript.hpp"
#include "harness.hpp"

namespace platform {
namespace {

struct Counting final : KeyObserver {
    bool key_taken(const ScriptedEvent&) override { return ++keys, true; }
    bool frame_begun() override { return ++frames, true; }
    int keys = 0, frames = 0;
};

TEST(RunAhead, ShowsThePageNFramesOnAndPlaysOnlyTheRealFrames) {
    const std::vector<ScriptedEvent> script =
        parse_keyscript(harness::slurp(RENDA98_SOURCE_DIR "/demos/keypad.keys")).events;
    Counting seen_through;
    GameCore through({&seen_through});
    through.trace().open_memory();
    through.input(script);
    std::vector<Page> pages{through.page()};
    while (!through.ended()) {
        through.step();
        pages.push_back(through.page());
    }
    const uint64_t last = pages.size() - 1;
    for (int n = 0; n <= RunAhead::kMostFrames; ++n) {
        SCOPED_TRACE(testing::Message() << n << " frames ahead");
        Counting seen;
        GameCore core({&seen});
        core.trace().open_memory();
        core.input(script);
        RunAhead ahead(n);
        EXPECT_TRUE(ahead.page(core).bits == pages[0].bits);
        while (!core.ended()) {
            ahead.step(core);
            const uint64_t shown = std::min<uint64_t>(core.frames() + static_cast<uint64_t>(n), last);
            ASSERT_TRUE(ahead.page(core).bits == pages[shown].bits) << "after frame " << core.frames();
        }
        EXPECT_EQ(core.frames(), last);
        EXPECT_TRUE(core.trace().contents() == through.trace().contents());
        EXPECT_EQ(seen.keys, seen_through.keys);
        EXPECT_EQ(seen.frames, seen_through.frames);
    }
}

}  // namespace
}  // namespace platform
