// One run as every host drives it (src/session): the recordings told of
// each key and frame before anything else, a failing one ending the run;
// the challenges counted as the frames go, for the watcher that keeps or
// shows them; and the frame the run stops at, the host's or a recording's
// end.
#include "session/session.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/keyscript.hpp"
#include "three_challenges.hpp"

namespace platform {
namespace {

// A recording that logs what it is told, in a log shared with the watcher,
// and fails at its `fail_at`-th frame (0: never), or at its first key.
class Listener final : public KeyObserver {
public:
    Listener(std::vector<std::string>& told, std::string name, uint64_t fail_at = 0, bool fail_at_key = false)
        : told_(told), name_(std::move(name)), fail_at_(fail_at), fail_at_key_(fail_at_key) {}
    bool key_taken(const ScriptedEvent&) override {
        told_.push_back(name_ + " key");
        return !fail_at_key_;
    }
    bool frame_begun() override {
        told_.push_back(name_ + " frame");
        return ++frames_ != fail_at_;
    }

private:
    std::vector<std::string>& told_;
    std::string name_;
    uint64_t fail_at_;
    bool fail_at_key_;
    uint64_t frames_ = 0;
};

// Each challenge as the watcher is told of it: the frames taken in then,
// and its score; and what it saw at the run's end.
class Watcher final : public SessionWatcher {
public:
    explicit Watcher(std::vector<std::string>* told = nullptr) : told_(told) {}
    void frame_counted(const Session& session) override {
        if (told_ != nullptr) told_->push_back("watcher frame");
        ++counted;
        const auto& done = session.log().finished();
        if (done.size() > challenges.size()) challenges.emplace_back(session.frames_done(), done.back().point);
    }
    void run_over(const Session& session) override {
        over_at = session.core().frames();
        finished = session.log().finished().size();
    }

    std::vector<std::string>* told_;
    uint64_t counted = 0;
    std::vector<std::pair<uint64_t, double>> challenges;
    std::optional<uint64_t> over_at;
    size_t finished = 0;
};

// A host's loop, as the headless one runs.
void run(Session& session, const char* script) {
    session.core().input(parse_keyscript(script).events);
    while (!session.over()) session.core().step();
    session.finish();
}

// Three challenges (three_challenges.hpp), stopping in frames 299, 584 and
// 922: each told as the frame after its stop begins, with its score; the
// watcher told of every frame begun.
TEST(Session, TellsTheWatcherOfEachChallengeAsTheFrameAfterItsStopBegins) {
    Watcher watcher;
    Session session({true, 100000, {}, &watcher});
    run(session, kThreeChallenges);
    ASSERT_TRUE(session.core().ended());
    EXPECT_EQ(session.core().status(), 0);
    const std::vector<std::pair<uint64_t, double>> expected{{299, 373.868571}, {584, 320.665714}, {922, 483.328239}};
    ASSERT_EQ(watcher.challenges.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(watcher.challenges[i].first, expected[i].first) << "challenge " << i + 1;
        EXPECT_NEAR(watcher.challenges[i].second, expected[i].second, 5e-7) << "challenge " << i + 1;
    }
    EXPECT_EQ(watcher.counted, session.core().frames());
    EXPECT_EQ(watcher.over_at, session.core().frames());
    EXPECT_EQ(watcher.finished, 3u);
}

// The recordings hear of each key and frame first, in their order, the
// watcher after them; one that fails ends the run with status 2, and the
// frame it failed at is counted for nobody.
TEST(Session, TellsTheRecordingsFirstAndEndsTheRunWhenOneFails) {
    std::vector<std::string> told;
    Listener first(told, "first");
    Listener second(told, "second", 3);
    Watcher watcher(&told);
    Session session({true, 100000, {&first, &second}, &watcher});
    run(session, "1 down return\n");
    EXPECT_TRUE(session.core().ended());
    EXPECT_EQ(session.core().status(), 2);
    const std::vector<std::string> expected{
        "first frame", "second frame", "watcher frame", "first key", "second key",  // flip 1, then Return
        "first frame", "second frame", "watcher frame",                             // flip 2
        "first frame", "second frame",                                              // flip 3: the failure
    };
    EXPECT_EQ(told, expected);
    EXPECT_EQ(watcher.counted, 2u);
}

// A recording that cannot take a key in ends the run as one that cannot
// take a frame in: nothing after it hears of the key, and no frame begins
// after it.
TEST(Session, EndsTheRunWhenARecordingFailsAtAKey) {
    std::vector<std::string> told;
    Listener first(told, "first", 0, true);
    Listener second(told, "second");
    Watcher watcher(&told);
    Session session({true, 100000, {&first, &second}, &watcher});
    run(session, "1 down return\n");
    EXPECT_TRUE(session.core().ended());
    EXPECT_EQ(session.core().status(), 2);
    const std::vector<std::string> expected{"first frame", "second frame", "watcher frame", "first key"};
    EXPECT_EQ(told, expected);
}

// A challenge whose ball stops in the run's last frame is counted at the
// run's end, though no frame begins after it: the three challenges' first
// stops in frame 299.
TEST(Session, CountsAChallengeThatStopsInTheLastFrame) {
    for (const auto& [limit, finished] : {std::pair<uint64_t, size_t>{298, 0}, {299, 1}, {300, 1}}) {
        Watcher watcher;
        Session session({true, limit, {}, &watcher});
        run(session, kThreeChallenges);
        EXPECT_EQ(session.core().frames(), limit);
        EXPECT_EQ(session.log().finished().size(), finished) << "limit " << limit;
        EXPECT_EQ(watcher.finished, finished) << "limit " << limit;
        EXPECT_EQ(watcher.over_at, limit);
    }
}

// The run stops at the host's limit, or where the recording it replays
// ended, whichever comes first; a script without an end plays to the limit.
TEST(Session, StopsAtTheHostsLimitOrTheRecordingsEnd) {
    struct Case {
        uint64_t limit;
        std::optional<uint64_t> end;
        uint64_t stops_at;
    };
    for (const Case& c : {Case{500, 120, 120}, Case{100, 120, 100}, Case{120, 120, 120}, Case{90, std::nullopt, 90}}) {
        Watcher watcher;
        Session session({true, c.limit, {}, &watcher});
        session.ends_at(c.end);
        run(session, "0 char 13\n");
        EXPECT_EQ(session.frames(), c.stops_at) << "limit " << c.limit;
        EXPECT_EQ(session.core().frames(), c.stops_at) << "limit " << c.limit;
        EXPECT_FALSE(session.core().ended()) << "limit " << c.limit;
    }
}

}  // namespace
}  // namespace platform
