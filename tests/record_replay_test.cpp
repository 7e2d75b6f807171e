// --record through the real binary: a recording replays to the trace of the
// run it was made in, whatever forms the keys came in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.hpp"

namespace fs = std::filesystem;

namespace {

using harness::slurp;
using harness::TempDir;

// The event lines of a recording, without its comment header.
std::string events_of(const std::string& recording) {
    std::string events;
    std::istringstream in(recording);
    for (std::string line; std::getline(in, line);) {
        // The header has to go before two recordings are compared: its options line names the
        // files of its own run, and those differ.
        if (!line.starts_with("#")) events += line + "\n";
    }
    return events;
}

// One whole challenge in keypad mode and the quit, in every form a script
// has: taps, events between the polls of a frame, characters alone, a down
// typing another character, keys by scan code.
constexpr std::string_view kChallenge =
    "0.5 tap down          # past the polls before the first flip: in at frame 1\n"
    "3 tap return\n"
    "20 tap space\n"
    "22 char 32\n"
    "24.1 down scan:0x57\n"
    "30 down kp1\n"
    "31.2 up kp1\n"
    "31.3 down kp2 0x32\n"
    "32.4 up kp2\n"
    "33 down kp1\n"
    "33.1 char 0x41\n"
    "34 up kp1\n"
    "34.2 down kp2\n"
    "35 up kp2\n"
    "35.3 down return\n"
    "36 up return\n"
    "400 tap return\n"
    "410 tap esc\n";

}  // namespace

// Plays the script while recording and tracing, then plays that recording while recording again.
// Equal traces show that the game met the same input at the same moments; equal event lines show
// that a recording of a recording loses and adds nothing.
TEST(Recording, ReplaysToTheTraceOfItsRunAndIsItsOwnRecording) {
    TempDir dir;
    const std::string script = dir / "challenge.keys";
    std::ofstream(script) << kChallenge;
    auto played = harness::run_game(
        {"--headless", "--keys", script, "--record", dir / "first.keys", "--trace", dir / "played.trace"});
    ASSERT_EQ(played.status, 0) << played.err;
    const std::string recording = slurp(dir / "first.keys");
    EXPECT_EQ(recording.find(" tap "), std::string::npos) << "a recording has each key event on its own line";
    EXPECT_NE(recording.find("\n24.1 down scan:0x57\n"), std::string::npos) << recording;
    // The script gave 0x32, which is 50 or '2', the character kp2 types by itself, so the recorded
    // line leaves it out.
    EXPECT_NE(recording.find("\n31.3 down kp2\n"), std::string::npos) << recording;
    const std::string trace = slurp(dir / "played.trace");
    // Two traces that both stopped early could match without the late keys ever being tried, so
    // the first run must reach the end.
    ASSERT_NE(trace.find("closegraph"), std::string::npos) << "the script plays the challenge to the end";

    auto replayed = harness::run_game({"--headless", "--keys", dir / "first.keys", "--record", dir / "second.keys",
                                       "--trace", dir / "replayed.trace"});
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(slurp(dir / "replayed.trace"), trace);
    EXPECT_EQ(events_of(slurp(dir / "second.keys")), events_of(recording));
}

// A run stopped before the game's own end (here after 100 frames, the
// ball on the flight screen) is marked where it stopped: its headless replay
// stops there too, with the same trace, and summing it up counts no
// challenge that was not finished in play.
TEST(Recording, EndsWhereItsRunEndedAndReplaysNoFurther) {
    TempDir dir;
    const std::string script = dir / "challenge.keys";
    std::ofstream(script) << kChallenge;
    auto played = harness::run_game({"--headless", "--frames", "100", "--keys", script, "--record", dir / "r.keys",
                                     "--trace", dir / "played.trace"});
    ASSERT_EQ(played.status, 0) << played.err;
    const std::string recording = slurp(dir / "r.keys");
    EXPECT_TRUE(recording.ends_with("\n36 up return\n100 end\n")) << recording;
    // Played on past its end the replay would reach the game's own end.
    auto replayed = harness::run_game(
        {"--headless", "--frames", "2000", "--keys", dir / "r.keys", "--trace", dir / "replayed.trace"});
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(slurp(dir / "replayed.trace"), slurp(dir / "played.trace"));
    auto summed = harness::run_game({"--summary", dir / "r.keys", "--summary-format", "tsv"});
    EXPECT_EQ(harness::split_lines(summed.out).size(), 2u) << summed.out;  // the header and the total
    // The whole script finishes its challenge, ESC and all.
    auto whole = harness::run_game({"--summary", script, "--summary-format", "tsv"});
    EXPECT_EQ(harness::split_lines(whole.out).size(), 3u) << whole.out;
}

TEST(Recording, HeaderNamesVersionDateAndOptions) {
    TempDir dir;
    auto run = harness::run_game({"--headless", "--frames", "3", "--record", dir / "r.keys", "--fps", "50"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream in(slurp(dir / "r.keys"));
    std::string version, date, options, rest;
    std::getline(in, version);
    std::getline(in, date);
    std::getline(in, options);
    EXPECT_TRUE(version.starts_with("# renda98 ")) << version;
    EXPECT_NE(version.find("--keys FILE"), std::string::npos) << "the header says how to replay: " << version;
    EXPECT_TRUE(date.starts_with("# recorded 20")) << date;
    EXPECT_EQ(options, "# options: renda98 --headless --frames 3 --record " + (dir / "r.keys") + " --fps 50");
    ASSERT_TRUE(std::getline(in, rest));
    EXPECT_EQ(rest, "3 end") << "no keys: the end alone";
    EXPECT_FALSE(std::getline(in, rest)) << rest;
}

TEST(Recording, BadPathIsOneLineAndNothingRuns) {
    TempDir dir;
    fs::create_directories(dir / "adir");
    // Two ways to fail: the parent folder is missing, or the path is itself a folder. The trace
    // goes to stdout, so a game that had started would show there and empty output proves that it
    // did not.
    for (const std::string& path : {dir / "no/such/dir/r.keys", dir / "adir"}) {
        auto run = harness::run_game({"--headless", "--trace", "-", "--record", path});
        EXPECT_EQ(run.status, 2) << path;
        EXPECT_TRUE(run.out.empty()) << "the game must not start";
        EXPECT_TRUE(run.err.starts_with("renda98: cannot write recording '" + path + "'")) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(Recording, OptionsInTheHelpAndSnapsStillHeadlessOnly) {
    auto help = harness::run_game({"--help"});
    EXPECT_NE(help.out.find("--record FILE"), std::string::npos) << help.out;
    // Without --headless the option is refused with status 2 before any game begins, so this needs
    // no display.
    auto snap = harness::run_game({"--snap", "1:x.png"});
    EXPECT_EQ(snap.status, 2);
    EXPECT_NE(snap.err.find("--snap works with --headless only"), std::string::npos) << snap.err;
}
