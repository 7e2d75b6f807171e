// The player's kept scores (--scores, --bests): every finished challenge
// appended to $XDG_STATE_HOME/renda98/scores.tsv with the session's
// recording beside it, safe with two games at once, damaged lines skipped
// and never rewritten.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "harness.hpp"
#include "three_challenges.hpp"

namespace {

namespace fs = std::filesystem;

// `count` challenges launched at once, 291 frames each: title Return in
// frame t, the gauge's Spaces in t + 48 and t + 49, Return on the charge
// screen in t + 50, Return once the ball has stopped (t + 281) and Space
// at the retry prompt in t + 290; ESC after the last.
std::string quick_challenges(int count) {
    std::string script;
    for (int i = 0; i < count; ++i) {
        const int t = 1 + 291 * i;
        const auto at = [t](int offset) { return std::to_string(t + offset); };
        script += at(0) + " char 13\n" + at(48) + " char 32\n" + at(49) + " char 32\n" + at(50) + " down return\n" +
                  at(51) + " up return\n" + at(289) + " char 13\n" + at(290) +
                  (i + 1 < count ? " char 32\n" : " char 27\n");
    }
    return script;
}

struct State {
    harness::TempDir dir;
    std::string folder() const { return (dir.path() / "renda98").string(); }
    std::string scores() const { return folder() + "/scores.tsv"; }
    harness::Launch launch() const {
        harness::Launch l;
        l.env = {"XDG_STATE_HOME=" + dir.path().string()};
        return l;
    }
    harness::ProcessRun run(const std::vector<std::string>& args, std::string_view keys = {}) const {
        return harness::run_game(args, keys, launch());
    }
    // The same as a user who is not root, with the test's folder open to
    // that user.
    harness::ProcessRun run_as_user(const std::vector<std::string>& args, std::string_view keys = {}) const {
        fs::permissions(dir.path(), fs::perms::all);
        harness::Launch l = launch();
        l.as_user = true;
        return harness::run_game(args, keys, l);
    }
};

// The names in a folder and all it holds, with the size of each file.
std::vector<std::string> listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string name = entry.path().string();
        if (entry.is_regular_file()) name += ' ' + std::to_string(entry.file_size());
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The file's lines that are not comments, split into fields.
std::vector<std::vector<std::string>> kept_lines(const std::string& path) {
    std::vector<std::vector<std::string>> out;
    for (const std::string& line : harness::split_lines(harness::slurp(path))) {
        if (!line.starts_with("#")) out.push_back(harness::tab_fields(line));
    }
    return out;
}

TEST(Scores, EachFinishedChallengeKeptWithTheRecordingThatProvesIt) {
    const State state;
    const harness::ProcessRun run = state.run({"--headless", "--scores"}, kThreeChallenges);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto lines = kept_lines(state.scores());
    ASSERT_EQ(lines.size(), 3u);
    const std::vector<std::vector<std::string>> want = {
        {"space", "16.000000", "1", "28.21", "373.868571", "1"},
        {"space", "16.000000", "0", "0.00", "320.665714", "2"},
        {"space", "16.000000", "3", "28.21", "483.328239", "3"},
    };
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(lines[i].size(), 8u);
        EXPECT_EQ(lines[i][0].size(), 24u) << lines[i][0];  // 2026-12-20T15:30:05+0900
        EXPECT_EQ(
            (std::vector<std::string>{lines[i][1], lines[i][2], lines[i][3], lines[i][4], lines[i][5], lines[i][7]}),
            want[i]);
        EXPECT_EQ(lines[i][6], lines[0][6]);
    }
    const std::string session = lines[0][6];
    EXPECT_TRUE(session.starts_with("sessions/") && session.ends_with(".keys")) << session;

    // The session replays to the same scores.
    const harness::ProcessRun replay =
        harness::run_game({"--summary", state.folder() + "/" + session, "--summary-format", "tsv"});
    EXPECT_EQ(replay.status, 0);
    const std::vector<std::string> rows = harness::split_lines(replay.out);
    ASSERT_EQ(rows.size(), 5u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(harness::tab_fields(rows[i + 1])[8], want[i][4]);

    const harness::ProcessRun bests = state.run({"--bests"});
    EXPECT_EQ(bests.status, 0);
    EXPECT_EQ(bests.err, "");
    EXPECT_EQ(harness::split_lines(bests.out),
              (std::vector<std::string>{
                  "space mode: today's best 483.328239 (" + session + "), best ever 483.328239 (" + session + ")",
                  "alternating mode: today's best none, best ever none",
              }));
}

// The settings file asks for it as the command line does.
TEST(Scores, AskedForInTheSettingsFile) {
    const State state;
    const std::string config = state.dir / "renda98.conf";
    std::ofstream(config) << "scores = yes\n";
    EXPECT_EQ(state.run({"--headless", "--config", config}, quick_challenges(2)).status, 0);
    EXPECT_EQ(kept_lines(state.scores()).size(), 2u);
    std::ofstream(config) << "scores = no\n";
    EXPECT_EQ(state.run({"--headless", "--config", config}, quick_challenges(2)).status, 0);
    EXPECT_EQ(kept_lines(state.scores()).size(), 2u);
}

TEST(Scores, NothingWrittenWithoutScoresNorForASessionWithoutAScore) {
    const State state;
    EXPECT_EQ(state.run({"--headless"}, kThreeChallenges).status, 0);
    EXPECT_FALSE(fs::exists(state.folder()));
    // ESC before any ball stopped: the folder is made, no session kept.
    EXPECT_EQ(state.run({"--headless", "--scores", "--frames", "200"}, kThreeChallenges).status, 0);
    EXPECT_FALSE(fs::exists(state.scores()));
    EXPECT_TRUE(fs::is_empty(state.folder() + "/sessions"));
}

// Two games keeping scores at once: every line whole, each game's lines
// naming its own session.
TEST(Scores, TwoGamesAppendingAtOnce) {
    const State state;
    constexpr int kEach = 40;
    const std::string script = quick_challenges(kEach);
    harness::ProcessRun first, second;
    std::thread a([&] { first = state.run({"--headless", "--scores"}, script); });
    std::thread b([&] { second = state.run({"--headless", "--scores"}, script); });
    a.join();
    b.join();
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    std::map<std::string, int> per_session;
    for (const auto& line : kept_lines(state.scores())) {
        ASSERT_EQ(line.size(), 8u);
        EXPECT_EQ(line[5], "320.665714");
        ++per_session[line[6]];
    }
    EXPECT_EQ(per_session.size(), 2u);
    for (const auto& [session, count] : per_session) {
        EXPECT_EQ(count, kEach) << session;
        EXPECT_TRUE(fs::exists(state.folder() + "/" + session));
    }
    const harness::ProcessRun bests = state.run({"--bests"});
    EXPECT_EQ(bests.err, "");
}

// A damaged line is skipped with its file and line named, and the file is
// only ever appended to: what was there stays byte for byte, and a line cut
// short is not glued to the next.
TEST(Scores, DamagedLinesSkippedAndNeverRewritten) {
    const State state;
    fs::create_directories(state.folder());
    const std::string before =
        "# renda98 kept scores\n"
        "2026-12-19T10:00:00+0000\tspace\t16.000000\t1\t28.21\t500.000000\tsessions/a.keys\t1\n"
        "2026-12-19T10:01:00+0000\tspace\t16.000000\t1\t28.21\n"
        "2026-12-19T10:02:00+0000\tjumping\t16.000000\t1\t28.21\t900.000000\tsessions/b.keys\t2\n"
        "2026-12-19T10:03:00+0000\talternating\t16.000000\t1\t28.21\t1e9\tsessions/c.keys\t3\n"
        "2026-12-19T10:04:00+0000\talternating\t16.000000\t1\t28.21\t700.000000\tsessions/d.keys\t4\n"
        "2026-12-19T10:04:30+0000\tspace\t16.000000\t1\t28.21\t900.000000\tsessions/e.keys\t5\textra\n"
        "2026-12-19T10:05:00+0000\tspace\t16.0";
    std::ofstream(state.scores(), std::ios::binary) << before;

    const harness::ProcessRun bests = state.run({"--bests"});
    EXPECT_EQ(bests.status, 0);
    EXPECT_EQ(harness::split_lines(bests.err), (std::vector<std::string>{
                                                   "renda98: " + state.scores() + ":3: a damaged line, skipped",
                                                   "renda98: " + state.scores() + ":4: a damaged line, skipped",
                                                   "renda98: " + state.scores() + ":5: a damaged line, skipped",
                                                   "renda98: " + state.scores() + ":7: a damaged line, skipped",
                                                   "renda98: " + state.scores() + ":8: a damaged line, skipped",
                                               }));
    EXPECT_EQ(harness::split_lines(bests.out),
              (std::vector<std::string>{
                  "space mode: today's best none, best ever 500.000000 (sessions/a.keys)",
                  "alternating mode: today's best none, best ever 700.000000 (sessions/d.keys)",
              }));

    const harness::ProcessRun played = state.run({"--headless", "--scores"}, quick_challenges(1));
    EXPECT_EQ(played.status, 0);
    EXPECT_EQ(harness::split_lines(played.err).size(), 5u);  // the same warnings
    const std::string after = harness::slurp(state.scores());
    ASSERT_TRUE(after.starts_with(before));
    const std::vector<std::string> added = harness::split_lines(after.substr(before.size()));
    ASSERT_EQ(added.size(), 2u);  // the cut line's end, then the new one
    EXPECT_EQ(added[0], "");
    EXPECT_EQ(harness::tab_fields(added[1])[5], "320.665714");
    const harness::ProcessRun again = state.run({"--bests"});
    EXPECT_NE(again.out.find("space mode: today's best 320.665714"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("best ever 500.000000"), std::string::npos);
}

// A scores file that cannot be read is refused at once, naming it: --bests
// prints no bests, --scores plays no game, and nothing waits on a pipe.
TEST(Scores, AScoresFileThatCannotBeReadIsRefusedAtOnce) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        std::string reason;
        bool as_user;  // root reads whatever the mode says
    };
    const std::vector<Case> cases = {
        {"a named pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         "it is not a regular file", false},
        {"a directory", [](const std::string& path) { fs::create_directories(path); }, "Is a directory", false},
        {"unreadable",
         [](const std::string& path) {
             std::ofstream(path) << "# renda98 kept scores\n";
             fs::permissions(path, fs::perms::none);
         },
         "Permission denied", true},
    };
    for (const Case& c : cases) {
        const State state;
        fs::create_directories(state.folder());
        c.make(state.scores());
        const auto run = [&](const std::vector<std::string>& args, std::string_view keys = {}) {
            return c.as_user ? state.run_as_user(args, keys) : state.run(args, keys);
        };
        const std::string refusal = "renda98: cannot read scores '" + state.scores() + "': " + c.reason + "\n";
        const harness::ProcessRun bests = run({"--bests"});
        EXPECT_EQ(bests.status, 2) << c.what;
        EXPECT_EQ(bests.err, refusal);
        EXPECT_EQ(bests.out, "");
        const harness::ProcessRun played = run({"--headless", "--scores", "--trace", "-"}, quick_challenges(1));
        EXPECT_EQ(played.status, 2) << c.what;
        EXPECT_EQ(played.err, refusal);
        EXPECT_EQ(played.out, "") << c.what << ": the game must not start";
    }
}

// --bests reads the file as a stream, a piece at a time: a file of 64 MiB
// (some 600,000 scores) is read in 32 MiB of data, as `ulimit -d` counts it,
// where the whole file once was held twice. (Not under AddressSanitizer,
// whose shadow memory counts as data.)
TEST(Scores, BestsReadTheScoresFileAsAStream) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory is over any limit of data";
#endif
    const State state;
    fs::create_directories(state.folder());
    {
        std::ofstream out(state.scores(), std::ios::binary);
        std::string line;
        for (int n = 0; out.tellp() < (64 << 20); ++n) {
            line = "2026-12-19T10:00:00+0000\tspace\t16.000000\t1\t28.21\t" + std::to_string(400 + n % 1000) +
                   ".000000\tsessions/" + std::to_string(n) + ".keys\t1\n";
            out << line;
        }
    }
    harness::Launch small_data = state.launch();
    small_data.max_data_bytes = 32 << 20;
    const harness::ProcessRun bests = harness::run_game({"--bests"}, {}, small_data);
    EXPECT_EQ(bests.status, 0) << bests.err;
    EXPECT_EQ(bests.err, "");
    EXPECT_EQ(harness::split_lines(bests.out),
              (std::vector<std::string>{
                  "space mode: today's best none, best ever 1399.000000 (sessions/999.keys)",
                  "alternating mode: today's best none, best ever none",
              }));
}

// A tie does not take the best from the score that made it first: the
// bests name the earlier session, today's as the best ever.
TEST(Scores, ATieLeavesTheBestToTheEarlierScore) {
    const State state;
    fs::create_directories(state.folder());
    const auto today = [] {
        char date[16] = "";
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        if (localtime_r(&now, &local) != nullptr) std::strftime(date, sizeof date, "%Y-%m-%d", &local);
        return std::string(date);
    };
    const std::string day = today();
    std::ofstream(state.scores())
        << "2026-12-19T10:00:00+0000\tspace\t16.000000\t1\t28.21\t500.000000\tsessions/a.keys\t1\n"
           "2026-12-19T11:00:00+0000\tspace\t16.000000\t1\t28.21\t500.000000\tsessions/b.keys\t1\n"
        << day << "T09:00:00+0000\talternating\t16.000000\t1\t28.21\t300.000000\tsessions/c.keys\t1\n"
        << day << "T10:00:00+0000\talternating\t16.000000\t1\t28.21\t300.000000\tsessions/d.keys\t1\n";
    const harness::ProcessRun bests = state.run({"--bests"});
    if (today() != day) GTEST_SKIP() << "the day changed while the test ran";
    EXPECT_EQ(bests.err, "");
    EXPECT_EQ(harness::split_lines(bests.out),
              (std::vector<std::string>{
                  "space mode: today's best none, best ever 500.000000 (sessions/a.keys)",
                  "alternating mode: today's best 300.000000 (sessions/c.keys), best ever 300.000000 (sessions/c.keys)",
              }));
}

// Scores that could not be kept are refused before the game, naming the file
// or folder that cannot be written, and nothing is changed: no game is
// played for scores that would be lost.
TEST(Scores, ScoresThatCannotBeKeptAreRefusedBeforeTheGame) {
    using P = fs::perms;
    struct Case {
        const char* what;
        std::function<void(const State&)> make;
        std::string named;  // in the folder
        std::string reason;
        bool as_user;  // root writes whatever the mode says
    };
    const std::vector<Case> cases = {
        {"sessions a file", [](const State& s) { std::ofstream(s.folder() + "/sessions") << "not a folder\n"; },
         "sessions", "Not a directory", false},
        {"a link into no folder", [](const State& s) { fs::create_symlink("gone/scores.tsv", s.scores()); },
         "scores.tsv", "No such file or directory", false},
        {"a read-only scores file",
         [](const State& s) {
             std::ofstream(s.scores()) << "# renda98 kept scores\n";
             fs::permissions(s.scores(), P::owner_read | P::group_read | P::others_read);
         },
         "scores.tsv", "Permission denied", true},
        {"a read-only folder",
         [](const State& s) {
             fs::create_directories(s.folder() + "/sessions");
             fs::permissions(s.folder() + "/sessions", P::all);
             fs::permissions(s.folder(), P::owner_read | P::owner_exec | P::others_read | P::others_exec);
         },
         "scores.tsv", "Permission denied", true},
        {"a read-only sessions folder",
         [](const State& s) {
             fs::create_directories(s.folder() + "/sessions");
             fs::permissions(s.folder() + "/sessions", P::owner_read | P::owner_exec | P::others_read | P::others_exec);
         },
         "sessions", "Permission denied", true},
    };
    for (const Case& c : cases) {
        const State state;
        fs::create_directories(state.folder());
        fs::permissions(state.folder(), P::all);
        c.make(state);
        const std::vector<std::string> before = listing(state.dir.path());
        const std::vector<std::string> args = {"--headless", "--scores", "--trace", "-"};
        const harness::ProcessRun played =
            c.as_user ? state.run_as_user(args, quick_challenges(1)) : state.run(args, quick_challenges(1));
        EXPECT_EQ(played.status, 2) << c.what;
        EXPECT_EQ(played.err,
                  "renda98: cannot keep scores in '" + state.folder() + "/" + c.named + "': " + c.reason + "\n");
        EXPECT_EQ(played.out, "") << c.what << ": the game must not start";
        EXPECT_EQ(listing(state.dir.path()), before) << c.what;
    }
}

// A link in the place of the scores file is written through, as traces are:
// the scores go where it leads, the link stays.
TEST(Scores, KeptWhereALinkInTheirPlaceLeads) {
    const State state;
    fs::create_directories(state.folder());
    fs::create_symlink("elsewhere.tsv", state.scores());
    const harness::ProcessRun played = state.run({"--headless", "--scores"}, quick_challenges(2));
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_TRUE(fs::is_symlink(state.scores()));
    EXPECT_EQ(kept_lines(state.folder() + "/elsewhere.tsv").size(), 2u);
    EXPECT_NE(state.run({"--bests"}).out.find("space mode: today's best 320.665714"), std::string::npos);
}

// A score that cannot be kept once the game runs (here a scores file grown
// past `ulimit -f`): the session's recording stays, whole, to replay, and
// the one line names both files.
TEST(Scores, AScoreThatCannotBeKeptLeavesTheSessionsRecordingAndNamesBoth) {
    const State state;
    fs::create_directories(state.folder());
    const std::string kept = "# renda98 kept scores\n" + std::string(20 << 10, '#') + "\n";
    std::ofstream(state.scores(), std::ios::binary) << kept;
    harness::Launch small_files = state.launch();
    small_files.max_file_bytes = 16 << 10;
    const harness::ProcessRun played = harness::run_game({"--headless", "--scores"}, quick_challenges(2), small_files);
    EXPECT_EQ(played.status, 2);
    std::vector<fs::path> sessions;
    for (const auto& entry : fs::directory_iterator(state.folder() + "/sessions")) sessions.push_back(entry.path());
    ASSERT_EQ(sessions.size(), 1u) << played.err;
    EXPECT_EQ(played.err, "renda98: keeping scores in '" + state.scores() +
                              "' failed: File too large; the session's recording is kept in '" + sessions[0].string() +
                              "'\n");
    EXPECT_EQ(harness::slurp(state.scores()), kept);
    const harness::ProcessRun replay =
        harness::run_game({"--summary", sessions[0].string(), "--summary-format", "tsv"});
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(harness::split_lines(replay.out).size(), 4u) << replay.out;  // the header, two challenges, the total
}

}  // namespace
