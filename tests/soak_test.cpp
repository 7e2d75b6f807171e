// Long whole-game runs under watch: a million and a half frames of seeded
// random hammering through thousands of challenges in both modes, and a run
// of quick challenges past challenger 32767.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <queue>
#include <random>

#include "formats/keyscript.hpp"
#include "game/game.hpp"
#include "harness.hpp"
#include "invariants.hpp"
#include "machine/machine.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define RENDA98_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RENDA98_ASAN 1
#endif
#endif

#ifdef RENDA98_ASAN
// The sanitizer's own count of live heap bytes (its malloc keeps no mallinfo).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using platform::KeyEvent;
using platform::Stamp;

struct Memory {
    long peak_rss_kib = -1;  // peak resident memory of the process so far (VmHWM)
    size_t heap_in_use = 0;  // bytes handed out by malloc and not freed
};

Memory measure_memory() {
    Memory memory;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) memory.peak_rss_kib = std::stol(line.substr(6));
    }
#ifdef RENDA98_ASAN
    memory.heap_in_use = __sanitizer_get_current_allocated_bytes();
#else
    memory.heap_in_use = mallinfo2().uordblks;
#endif
    return memory;
}

// A player who hammers at random: taps and holds of the game's keys and of
// any other key but ESC, loose characters but 27, at random polls of random
// frames. ESC is left out so that the run goes on to its frame limit.
// Memory is measured at the first poll after flips `early` and `late`.
class RandomPlayer final : public invariants::KeySource {
public:
    RandomPlayer(uint64_t seed, uint64_t early, uint64_t late)
        : rng_(seed), pending_(std::greater<>(), reserved(1024)), early_(early), late_(late) {
        for (const platform::KeyName& key : platform::key_names()) {
            if (key.code != 27) others_.push_back(key);
        }
    }

    bool next(Stamp at, platform::ScriptedEvent& event) override {
        while (planned_ <= at.flip) plan_frame(planned_++);
        if (at.flip == early_ && early_memory_.peak_rss_kib < 0) early_memory_ = measure_memory();
        if (at.flip == late_ && late_memory_.peak_rss_kib < 0) late_memory_ = measure_memory();
        if (pending_.empty() || at < pending_.top().at) return false;
        event = {pending_.top().at, pending_.top().event};
        pending_.pop();
        return true;
    }

    const Memory& early_memory() const { return early_memory_; }
    const Memory& late_memory() const { return late_memory_; }

private:
    struct Planned {
        Stamp at;
        uint64_t order;
        KeyEvent event;
        bool operator>(const Planned& o) const { return at != o.at ? at > o.at : order > o.order; }
    };

    // The queue's room up front, so that the heap stays as it is while the run goes.
    static std::vector<Planned> reserved(size_t n) {
        std::vector<Planned> v;
        v.reserve(n);
        return v;
    }

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    uint32_t below(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng_); }

    void add(uint64_t flip, KeyEvent event) { pending_.push({Stamp{flip, below(5)}, order_++, event}); }
    void tap(uint64_t flip, int16_t scan, int16_t code) {
        const Stamp at{flip, below(5)};
        pending_.push({at, order_++, {KeyEvent::Kind::down, scan, code}});
        pending_.push({at, order_++, {KeyEvent::Kind::up, scan, code}});
    }
    void hold(uint64_t flip, int16_t scan, int16_t code, uint32_t frames) {
        add(flip, {KeyEvent::Kind::down, scan, code});
        add(flip + frames, {KeyEvent::Kind::up, scan, code});
    }

    void plan_frame(uint64_t f) {
        if (chance(0.06)) tap(f, 0x1C, 13);                                          // Return: title, flight
        if (chance(0.08)) tap(f, 0x34, 32);                                          // Space: title, gauge, retry
        if (chance(0.02)) tap(f, chance(0.5) ? 0x3A : 0x3D, chance(0.5) ? 11 : 10);  // cursor keys
        if (chance(0.03)) hold(f, 0x1C, 13, 1 + below(8));                           // Return held: launch
        // Hammering on the charge screen: Space, or keypad 1 and 2, held for
        // a frame or a few.
        if (chance(0.25)) hold(f, 0x34, 32, 1 + below(3));
        if (chance(0.20)) hold(f, 0x4A, '1', 1 + below(3));
        if (chance(0.20)) hold(f, 0x4B, '2', 1 + below(3));
        if (chance(0.05)) {
            const platform::KeyName& key = others_[below(static_cast<uint32_t>(others_.size()))];
            if (chance(0.5))
                tap(f, key.scan, key.code);
            else
                hold(f, key.scan, key.code, 1 + below(20));
        }
        if (chance(0.02)) {
            int16_t code = static_cast<int16_t>(below(256));
            if (code == 27) code = 0;
            add(f, {KeyEvent::Kind::chr, platform::kNoScan, code});
        }
    }

    std::mt19937_64 rng_;
    std::vector<platform::KeyName> others_;
    std::priority_queue<Planned, std::vector<Planned>, std::greater<>> pending_;
    uint64_t planned_ = 0;
    uint64_t order_ = 0;
    uint64_t early_, late_;
    Memory early_memory_, late_memory_;
};

TEST(Soak, MillionsOfRandomFramesKeepEveryInvariantAndMemoryFlat) {
    constexpr uint64_t kFrames = 1'500'000;
    constexpr uint64_t kWarmUp = 20'000;
    RandomPlayer player(20260101, kWarmUp, kFrames - 1);  // the last frame
    invariants::Tally tally;
    Globals end;
    const std::string violation = invariants::run_watched(player, kFrames, &tally, {}, &end);
    EXPECT_EQ(violation, "");
    EXPECT_EQ(tally.flips, kFrames);
    EXPECT_FALSE(tally.ended_by_game);
    const uint64_t challenges = static_cast<uint64_t>(end.nin) - 1;
    const Memory& early = player.early_memory();
    const Memory& late = player.late_memory();
    std::printf(
        "soak: %llu frames, %llu challenges, %llu launches in Space mode, %llu alternating, "
        "%llu characters read; peak RSS %ld KiB after %llu frames, %ld KiB at the end; "
        "heap in use %zu and %zu bytes\n",
        static_cast<unsigned long long>(tally.flips), static_cast<unsigned long long>(challenges),
        static_cast<unsigned long long>(tally.launches[0]), static_cast<unsigned long long>(tally.launches[1]),
        static_cast<unsigned long long>(tally.chars_read), early.peak_rss_kib, static_cast<unsigned long long>(kWarmUp),
        late.peak_rss_kib, early.heap_in_use, late.heap_in_use);
    EXPECT_GE(challenges, 2000u);
    EXPECT_GE(tally.launches[0], 500u);
    EXPECT_GE(tally.launches[1], 500u);
    ASSERT_GT(early.peak_rss_kib, 0);
    // A leak of one byte a frame would be 1.5 MB. The slack covers code and
    // stack pages first touched late in the run and, under AddressSanitizer,
    // its shadow and the freed blocks it holds back on purpose.
#ifdef RENDA98_ASAN
    constexpr long kSlackKib = 1024;
#else
    constexpr long kSlackKib = 64;
#endif
    EXPECT_LE(late.peak_rss_kib, early.peak_rss_kib + kSlackKib) << "peak memory grew during the run";
    EXPECT_EQ(late.heap_in_use, early.heap_in_use) << "the heap grew during the run";
}

// The quickest challenge there is: a switch of the mode and Return on the
// title, Space twice on the gauge, Return held in the charge screen's first
// frame (speed 5, 52 frames to the edge), Return in the flight's stop frame
// (179 frames at speed 5), Space at once on the retry prompt. 237 frames.
constexpr uint64_t kQuickFrames = 237;
constexpr std::string_view kQuickChallenge =
    "1 char 32\n"
    "2 char 13\n"
    "3 char 32\n"
    "4 char 32\n"
    "5 down return\n"
    "6 up return\n"
    "236 char 13\n"
    "237 char 32\n";

std::string quick_script(int challenges, std::string_view last_retry_key = "32") {
    std::string script;
    const platform::ParseResult one = platform::parse_keyscript(kQuickChallenge);
    for (int c = 0; c < challenges; ++c) {
        for (size_t i = 0; i < one.events.size(); ++i) {
            const platform::ScriptedEvent& e = one.events[i];
            const uint64_t flip = e.at.flip + c * kQuickFrames;
            std::string line = std::to_string(flip) + " ";
            if (e.event.kind == KeyEvent::Kind::chr) {
                const bool last = c + 1 == challenges && i + 1 == one.events.size();
                line += "char " + (last ? std::string(last_retry_key) : std::to_string(e.event.code));
            } else {
                line += e.event.kind == KeyEvent::Kind::down ? "down return" : "up return";
            }
            script += line + "\n";
        }
    }
    return script;
}

// Quick challenges without end, generated as the run goes.
class QuickPlayer final : public invariants::KeySource {
public:
    QuickPlayer() : one_(platform::parse_keyscript(kQuickChallenge).events) {}
    bool next(Stamp at, platform::ScriptedEvent& event) override {
        const uint64_t base = challenge_ * kQuickFrames;
        const Stamp due{one_[index_].at.flip + base, one_[index_].at.poll};
        if (at < due) return false;
        event = {due, one_[index_].event};
        if (++index_ == one_.size()) {
            index_ = 0;
            ++challenge_;
        }
        return true;
    }

private:
    std::vector<platform::ScriptedEvent> one_;
    size_t index_ = 0;
    uint64_t challenge_ = 0;
};

TEST(Soak, QuickChallengesPastChallenger32767KeepTheCountAt32767) {
    constexpr uint64_t kChallenges = 32'800;
    QuickPlayer player;
    invariants::Tally tally;
    Globals end;
    const std::string violation = invariants::run_watched(player, kChallenges * kQuickFrames, &tally, {}, &end);
    EXPECT_EQ(violation, "");
    EXPECT_EQ(tally.launches[0] + tally.launches[1], kChallenges) << "the quick schedule lost step";
    EXPECT_EQ(tally.launches[0], kChallenges / 2);
    EXPECT_EQ(end.nin, 32767);
}

// The five full-width digits the title draws in one frame, as text.
std::string title_digits(const std::vector<std::string>& frame) {
    std::string digits;
    for (int cell = 0; cell < 5; ++cell) {
        const std::string prefix = "outtextxy " + std::to_string(280 + 16 * cell) + " 380 82";
        for (const std::string& call : frame) {
            if (call.starts_with(prefix)) {
                digits += static_cast<char>('0' + std::stoi(call.substr(prefix.size()), nullptr, 16) - 0x4F);
            }
        }
    }
    return digits;
}

TEST(Soak, TitleShowsChallenger32767AgainAfterTheLimitAndEscStillEnds) {
    Globals start;
    start.nin = 32766;
    platform::ParseResult script = platform::parse_keyscript(quick_script(3, "27"));
    ASSERT_EQ(script.error, "");
    platform::Trace trace;
    trace.open_memory();
    platform::Machine machine(trace);
    for (const platform::ScriptedEvent& event : script.events) machine.queue(event);
    Game game(machine, start);
    Scene main = game.run_challenges();
    FrameDriver driver(main);
    while (!driver.done() && machine.flips() < 3 * kQuickFrames + 10) driver.step();
    const auto frames = harness::frames(harness::strip_comments(trace.contents()));
    ASSERT_EQ(frames.size(), 3 * kQuickFrames + 1) << "the game ended at ESC on the third retry prompt";
    EXPECT_EQ(title_digits(frames[1]), "32766");
    EXPECT_EQ(title_digits(frames[1 + kQuickFrames]), "32767");
    EXPECT_EQ(title_digits(frames[1 + 2 * kQuickFrames]), "32767");
    EXPECT_EQ(frames.back().back(), "closegraph");
    EXPECT_EQ(game.nin, 32767);
    EXPECT_EQ(game.m, 1);
}

}  // namespace
