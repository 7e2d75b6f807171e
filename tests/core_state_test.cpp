// States of the game core: saved at any frame and loaded back, in place or
// as bytes into a fresh core, the run goes on with the same trace lines and
// the same pages as the run that was never interrupted; frames run ahead of
// time write nothing; a bad state is refused whole.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_core.hpp"
#include "core/state_file.hpp"
#include "formats/keyscript.hpp"
#include "harness.hpp"
#include "variant_games.hpp"

namespace platform {
namespace {

const std::string kSource = RENDA98_SOURCE_DIR;

size_t page_hash(const Page& page) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(page.bits.data()), page.bits.size()));
}

// A whole game played without a stop: after each frame, the length of the
// trace so far and the page on offer.
struct Uninterrupted {
    std::string trace;
    std::vector<size_t> trace_at;  // [frame]: trace bytes written by then
    std::vector<size_t> pages;     // [frame]: the page after it
};

Uninterrupted play(const std::vector<ScriptedEvent>& script) {
    GameCore core;
    core.trace().open_memory();
    core.input(script);
    Uninterrupted run;
    run.trace_at.push_back(0);
    run.pages.push_back(page_hash(core.page()));
    while (!core.ended()) {
        core.step();
        run.trace_at.push_back(core.trace().contents().size());
        run.pages.push_back(page_hash(core.page()));
    }
    run.trace = core.trace().contents();
    return run;
}

// Steps `core` to its end, checking each page against the uninterrupted run.
void play_on(GameCore& core, const Uninterrupted& want, const char* how) {
    while (!core.ended()) {
        core.step();
        ASSERT_LT(core.frames(), want.pages.size()) << how << ": the run goes on past its end";
        ASSERT_EQ(page_hash(core.page()), want.pages[core.frames()])
            << how << ": the page after frame " << core.frames();
    }
    EXPECT_EQ(core.frames() + 1, want.pages.size()) << how << ": the run ends at the same frame";
}

ScriptedEvent space_down(Stamp at) { return {at, {KeyEvent::Kind::down, 0x34, 32}}; }

// Saves at three frames picked at random over the game, each time runs a
// few frames ahead quietly with a key of its own and loads the state back,
// and keeps the state as bytes too; each kept state then loads into a fresh
// core, and every run ends as the uninterrupted one, trace and pages.
void check_states(const std::vector<ScriptedEvent>& script, unsigned seed) {
    const Uninterrupted want = play(script);
    const uint64_t last = want.pages.size() - 1;
    ASSERT_GT(last, 10u);
    std::mt19937 random(seed);
    std::vector<uint64_t> at(3);
    for (uint64_t& frame : at) frame = std::uniform_int_distribution<uint64_t>(0, last - 1)(random);
    std::sort(at.begin(), at.end());
    SCOPED_TRACE(testing::Message() << "saved after frames " << at[0] << ", " << at[1] << " and " << at[2]);

    GameCore core;
    core.trace().open_memory();
    core.input(script);
    CoreState state;
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> kept;
    std::string error;
    for (const uint64_t frame : at) {
        while (core.frames() < frame) core.step();
        ASSERT_TRUE(core.save(state, error)) << error;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(core.save_portable(bytes, error)) << error;
        kept.emplace_back(frame, std::move(bytes));
        core.set_quiet(true);
        core.input(space_down(core.at()));
        const int ahead = std::uniform_int_distribution<int>(1, 4)(random);
        for (int i = 0; i < ahead; ++i) core.step();
        core.set_quiet(false);
        ASSERT_TRUE(core.load(state, error)) << error;
        ASSERT_EQ(core.frames(), frame);
        ASSERT_EQ(page_hash(core.page()), want.pages[frame]);
    }
    ASSERT_NO_FATAL_FAILURE(play_on(core, want, "in place"));
    EXPECT_TRUE(core.trace().contents() == want.trace) << "the frames run ahead wrote no trace";

    for (const auto& [frame, bytes] : kept) {
        SCOPED_TRACE(testing::Message() << "the bytes of frame " << frame << " in a fresh core");
        GameCore fresh;
        fresh.trace().open_memory();
        ASSERT_TRUE(fresh.load_portable(bytes, error)) << error;
        ASSERT_EQ(fresh.frames(), frame);
        EXPECT_TRUE(fresh.trace().contents().empty()) << "the replay up to the state wrote no trace";
        ASSERT_NO_FATAL_FAILURE(play_on(fresh, want, "fresh core"));
        EXPECT_TRUE(fresh.trace().contents() == std::string_view(want.trace).substr(want.trace_at[frame]));
    }
}

std::vector<ScriptedEvent> events_of(const std::string& script) {
    ParseResult parsed = parse_keyscript(script);
    EXPECT_EQ(parsed.error, "");
    return parsed.events;
}

TEST(CoreStates, TheDemosPlayOnFromStatesAsTheyPlayedThrough) {
    for (const std::string name : {"space", "keypad"}) {
        SCOPED_TRACE(name);
        const std::vector<ScriptedEvent> script = events_of(harness::slurp(kSource + "/demos/" + name + ".keys"));
        for (unsigned seed : {1u, 2u, 3u}) check_states(script, seed);
    }
}

class CoreStateVariants : public ::testing::TestWithParam<variant_games::Variant> {};

TEST_P(CoreStateVariants, PlayOnFromStatesAsTheyPlayedThrough) {
    const variant_games::Variant& v = GetParam();
    check_states(events_of(variant_games::key_script(v)), static_cast<unsigned>(v.power_frame * 131 + v.hits));
}

INSTANTIATE_TEST_SUITE_P(Variants, CoreStateVariants, ::testing::ValuesIn(variant_games::variants()),
                         [](const auto& p) { return variant_games::name_of(p.param); });

// Keys played live (not handed in ahead) are kept in the bytes too, and a
// key queued but not yet taken in when the state was saved comes in after
// the load as it would have.
TEST(CoreStates, LiveKeysAndAKeyStillQueuedLoadIntoAFreshCore) {
    const auto live_game = [](GameCore& core, uint64_t to) {
        while (core.frames() < to) {
            const uint64_t f = core.frames();
            if (f % 9 == 2) core.live_keys().apply({KeyEvent::Kind::down, 0x34, 32});
            if (f % 9 == 5) core.live_keys().apply({KeyEvent::Kind::up, 0x34, kNoChar});
            if (f == 60 || f == 200) core.input({core.at(), {KeyEvent::Kind::chr, kNoScan, 13}});
            core.step();
        }
    };
    GameCore through;
    through.trace().open_memory();
    live_game(through, 100);
    through.input({through.at(), {KeyEvent::Kind::chr, kNoScan, 13}});
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(through.save_portable(bytes, error)) << error;
    const size_t saved_at = through.trace().contents().size();
    live_game(through, 300);

    GameCore fresh;
    fresh.trace().open_memory();
    ASSERT_TRUE(fresh.load_portable(bytes, error)) << error;
    live_game(fresh, 300);
    EXPECT_TRUE(fresh.trace().contents() == std::string_view(through.trace().contents()).substr(saved_at));
    EXPECT_TRUE(fresh.page().bits == through.page().bits);
}

// Bytes of another core that played the same keys load into a core that
// kept states of its own, ahead of the bytes' point and behind it, as they
// load into a fresh one.
TEST(CoreStates, BytesOfTheSameKeysLoadForwardAndBackIntoACoreThatKeptStates) {
    const std::vector<ScriptedEvent> script = events_of(harness::slurp(kSource + "/demos/space.keys"));
    const Uninterrupted want = play(script);
    GameCore other;
    other.input(script);
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> states;
    std::string error;
    for (const uint64_t frame : {100u, 530u, 700u, 1200u}) {
        while (other.frames() < frame) other.step();
        states.emplace_back(frame, std::vector<uint8_t>{});
        ASSERT_TRUE(other.save_portable(states.back().second, error)) << error;
    }
    for (const size_t first : {0u, 1u, 2u, 3u}) {
        for (const size_t then : {3u, 1u, 2u, 0u}) {
            SCOPED_TRACE(testing::Message() << "frame " << states[first].first << ", then " << states[then].first);
            GameCore core;
            core.trace().open_memory();
            core.input(script);
            std::vector<uint8_t> own;
            for (int i = 0; i < 50; ++i) core.step();
            ASSERT_TRUE(core.save_portable(own, error)) << error;
            for (int i = 0; i < 800; ++i) core.step();
            ASSERT_TRUE(core.load_portable(states[first].second, error)) << error;
            ASSERT_TRUE(core.load_portable(states[then].second, error)) << error;
            const size_t traced = core.trace().contents().size();
            ASSERT_NO_FATAL_FAILURE(play_on(core, want, "loaded"));
            EXPECT_TRUE(std::string_view(core.trace().contents()).substr(traced) ==
                        std::string_view(want.trace).substr(want.trace_at[states[then].first]));
        }
    }
}

// Counts what an observer (a recording) is told.
struct Counting final : KeyObserver {
    bool key_taken(const ScriptedEvent&) override { return ++keys, true; }
    bool frame_begun() override { return ++frames, true; }
    int keys = 0, frames = 0;
};

TEST(CoreStates, QuietFramesAndReplaysTellTheObserverNothing) {
    Counting seen;
    GameCore core({&seen});
    core.input(events_of(harness::slurp(kSource + "/demos/space.keys")));
    for (int i = 0; i < 200; ++i) core.step();
    const Counting before = seen;
    CoreState state;
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(core.save(state, error) && core.save_portable(bytes, error)) << error;
    core.set_quiet(true);
    for (int i = 0; i < 100; ++i) core.step();
    core.set_quiet(false);
    ASSERT_TRUE(core.load(state, error)) << error;
    EXPECT_EQ(seen.keys, before.keys);
    EXPECT_EQ(seen.frames, before.frames);
    for (int i = 0; i < 50; ++i) core.step();
    ASSERT_TRUE(core.load_portable(bytes, error)) << error;  // played again from the start, or in place
    GameCore other({&seen});
    ASSERT_TRUE(other.load_portable(bytes, error)) << error;  // played again from the start
    EXPECT_EQ(seen.frames, before.frames + 50);
    core.step();
    EXPECT_EQ(seen.frames, before.frames + 51) << "the real frames after a load are told again";
}

// A state in place belongs to its own core, and to the keys it was taken
// after: once an earlier state is loaded and other keys are played, a later
// state of the old keys is refused, the run left as it is.
TEST(CoreStates, AStateInPlaceIsRefusedByAnotherCoreAndAfterOtherKeys) {
    GameCore core, other;
    CoreState early, late;
    std::string error;
    for (int i = 0; i < 10; ++i) core.step();
    ASSERT_TRUE(core.save(early, error)) << error;
    core.input(space_down(core.at()));
    for (int i = 0; i < 10; ++i) core.step();
    ASSERT_TRUE(core.save(late, error)) << error;
    EXPECT_FALSE(other.load(late, error));
    EXPECT_NE(error.find("another run"), std::string::npos) << error;
    ASSERT_TRUE(core.load(early, error)) << error;
    core.input({core.at(), {KeyEvent::Kind::down, 0x3D, kNoChar}});
    for (int i = 0; i < 10; ++i) core.step();
    const size_t page = page_hash(core.page());
    EXPECT_FALSE(core.load(late, error));
    EXPECT_NE(error.find("played otherwise"), std::string::npos) << error;
    EXPECT_EQ(core.frames(), 20u);
    EXPECT_EQ(page_hash(core.page()), page);
    ASSERT_TRUE(core.load(early, error)) << error;
    EXPECT_EQ(core.frames(), 10u);
}

// The bytes of a state with its checksum made right again after a change.
std::vector<uint8_t> resealed(std::vector<uint8_t> bytes) {
    const uint64_t sum = state_file::hash_bytes(std::span(bytes).subspan(24));
    for (int i = 0; i < 8; ++i) bytes[16 + i] = static_cast<uint8_t>(sum >> (8 * i));
    return bytes;
}

TEST(CoreStates, BadStatesAreRefusedWholeWithWhatIsWrong) {
    GameCore source;
    source.input(events_of(harness::slurp(kSource + "/demos/space.keys")));
    for (int i = 0; i < 400; ++i) source.step();
    std::vector<uint8_t> good;
    std::string error;
    ASSERT_TRUE(source.save_portable(good, error)) << error;
    ASSERT_GT(good.size(), state_file::kHeaderBytes + 3 * state_file::kEventBytes);
    const size_t first_event = state_file::kHeaderBytes;

    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>(std::vector<uint8_t>)> spoil;
        const char* says;
    };
    const Case cases[] = {
        {"empty", [](auto) { return std::vector<uint8_t>{}; }, "not a saved state"},
        {"another file", [](auto b) { return b[0] = 'X', b; }, "not a saved state"},
        {"a byte changed", [](auto b) { return b[b.size() - 5] ^= 0x10, b; }, "checksum"},
        {"the frame changed", [](auto b) { return b[48] ^= 1, b; }, "checksum"},
        {"cut short", [](auto b) { return b.resize(b.size() - 7), b; }, "cut short"},
        {"cut in the header", [](auto b) { return b.resize(40), b; }, "not a saved state"},
        {"bytes after it", [](auto b) { return b.push_back(0), b; }, "not the"},
        {"another format", [](auto b) { return b[8] = 2, resealed(b); }, "format 2"},
        {"another version", [](auto b) { return b[24] = '9', resealed(b); }, "saved by renda98 9"},
        {"too large", [](auto b) { return b.resize(state_file::kMaxBytes + 1), b; }, "more than"},
        {"says it is too large", [](auto b) { return b[14] = 0x40, b; }, "more than"},
        {"an unknown kind of key event", [first_event](auto b) { return b[first_event + 8] = 7, resealed(b); },
         "unknown kind"},
        {"a scan code past the keyboard", [first_event](auto b) { return b[first_event + 9] = 0x90, resealed(b); },
         "scan code"},
        {"events out of order",
         [first_event](auto b) { return b[first_event + 12 + 0] = 0xFF, b[first_event + 12 + 1] = 0xFF, resealed(b); },
         "out of order"},
        {"a count that does not fit", [](auto b) { return b[64] += 1, resealed(b); }, "count of key events"},
        {"a digest of another state", [](auto b) { return b[56] ^= 1, resealed(b); }, "does not play"},
        {"another key", [first_event](auto b) { return b[first_event + 9] = 0x20, resealed(b); }, "does not play"},
        {"a frame past the day", [](auto b) { return b[52] = 1, resealed(b); }, "past the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same keys, and states of its own kept: a state of the source
        // would play on from one of them.
        GameCore core;
        core.trace().open_memory();
        core.input(events_of(harness::slurp(kSource + "/demos/space.keys")));
        for (int i = 0; i < 123; ++i) core.step();
        std::vector<uint8_t> before;
        ASSERT_TRUE(core.save_portable(before, error)) << error;
        const std::string trace = core.trace().contents();
        error.clear();
        EXPECT_FALSE(core.load_portable(c.spoil(good), error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        std::vector<uint8_t> after;
        ASSERT_TRUE(core.save_portable(after, error)) << error;
        EXPECT_EQ(after, before) << "the run is as it was";
        EXPECT_EQ(core.trace().contents(), trace) << "nothing was traced";
        core.step();
        EXPECT_EQ(core.frames(), 124u);
    }
}

}  // namespace
}  // namespace platform
