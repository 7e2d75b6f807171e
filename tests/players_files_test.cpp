// The files a player already has, through the real binary: a run that is
// refused touches none of them, no file is used in two roles, a recording is
// never written over one unasked, and what is written takes its place whole
// or not at all (a full disk, `ulimit -f`, a crash mid-run).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "harness.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using harness::slurp;
using harness::TempDir;

// Every entry of a folder with what it holds (a link: where it leads).
std::map<std::string, std::string> contents_of(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(entry.path(), dir).string();
        if (entry.is_symlink()) {
            files[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            files[name] = slurp(entry.path());
        } else {
            files[name] = "(other)";
        }
    }
    return files;
}

// A folder as a player has it: a trace, a recording, a key script, a snap,
// a settings file, and links to two of them.
struct PlayersFolder {
    TempDir dir;
    PlayersFolder() {
        std::ofstream(dir / "t.txt") << "a trace kept\n";
        std::ofstream(dir / "r.keys") << "# a recording kept\n5 tap space\n";
        std::ofstream(dir / "space.keys") << "3 tap space\n";
        std::ofstream(dir / "s.png") << "a picture kept";
        std::ofstream(dir / "c.conf") << "scale = 2\n";
        fs::create_symlink("t.txt", dir / "link.txt");
        fs::create_hard_link(dir / "space.keys", dir / "hard.keys");
    }
    std::string operator/(const std::string& name) const { return dir / name; }
};

TEST(PlayersFiles, ARefusedRunChangesNothingOnDisk) {
    PlayersFolder f;
    struct Case {
        std::vector<std::string> args;  // after --headless
        std::string message;            // the whole line, after "renda98: "
    };
    const std::vector<Case> cases = {
        // The trace comes first on the line, and is checked with the rest.
        {{"--keys", f / "space.keys", "--trace", f / "t.txt", "--record", f / "no/such/dir/r.keys"},
         "cannot write recording '" + f / "no/such/dir/r.keys" + "': No such file or directory"},
        {{"--trace", f / "t.txt", "--snap", "3:" + f / "no/s.png"},
         "cannot write snap '" + f / "no/s.png" + "': No such file or directory"},
        {{"--trace", f / "t.txt", "--record", f / "r.keys"},
         "recording '" + f / "r.keys" + "' is there already: name a new file, or add --overwrite to replace it"},
        {{"--trace", f / "t.txt", "--record", f / "t.txt", "--overwrite"},
         "'" + f / "t.txt" + "' is both the trace and the recording: give each its own file"},
        {{"--keys", f / "space.keys", "--trace", f / "space.keys"},
         "'" + f / "space.keys" + "' is both the trace and the key script: give each its own file"},
        {{"--snap", "5:" + f / "s.png", "--trace", f / "s.png"},
         "'" + f / "s.png" + "' is both the trace and the snap: give each its own file"},
        {{"--config", f / "c.conf", "--trace", f / "c.conf"},
         "'" + f / "c.conf" + "' is both the trace and the settings file: give each its own file"},
        // One file by another name: a link, a hard link, a path with ./ in it.
        {{"--trace", f / "link.txt", "--record", f / "t.txt", "--overwrite"},
         "'" + f / "t.txt" + "' is both the trace and the recording: give each its own file"},
        {{"--keys", f / "space.keys", "--record", f / "hard.keys", "--overwrite"},
         "'" + f / "space.keys" + "' is both the recording and the key script: give each its own file"},
        // Neither there yet: one path all the same.
        {{"--trace", f / "new.txt", "--record", f / "./new.txt"},
         "'" + f / "./new.txt" + "' is both the trace and the recording: give each its own file"},
    };
    const auto before = contents_of(f.dir.path());
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = harness::run_game(args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err, "renda98: " + c.message + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(contents_of(f.dir.path()), before) << c.message << ": the run changed a file";
    }
}

// A folder that its user may not write in is found before the run, as for a
// missing one. Root writes whatever a folder's mode says: this runs as a user
// who is not root.
TEST(PlayersFiles, AFolderThatCannotBeWrittenIsRefusedBeforeTheRun) {
    PlayersFolder f;
    fs::create_directories(f / "ro");
    fs::permissions(f / "ro",
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(f.dir.path(), fs::perms::all);
    struct Case {
        std::vector<std::string> args;  // after --headless --frames 10
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--trace", f / "new.txt", "--record", f / "ro/r.keys"},
         "cannot write recording '" + f / "ro/r.keys" + "': Permission denied"},
        {{"--trace", f / "new.txt", "--snap", "3:" + f / "ro/s.png"},
         "cannot write snap '" + f / "ro/s.png" + "': Permission denied"},
        {{"--trace", f / "ro/t.txt"}, "cannot write trace '" + f / "ro/t.txt" + "': Permission denied"},
    };
    const auto before = contents_of(f.dir.path());
    harness::Launch as_user;
    as_user.as_user = true;
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "10"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = harness::run_game(args, "3 tap space\n", as_user);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err, "renda98: " + c.message + "\n");
        EXPECT_EQ(contents_of(f.dir.path()), before) << c.message << ": the run changed a file";
    }
}

// The standard streams are no file: a script on stdin and a trace on
// stdout go together. Nor is a device: /dev/null takes what it is given.
TEST(PlayersFiles, StandardStreamsAndDevicesTakeTwoRoles) {
    harness::Launch piped;
    piped.input = "1 char 13\n";
    const auto run = harness::run_game({"--headless", "--frames", "3", "--keys", "-", "--trace", "-"}, {}, piped);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("getch 13"), std::string::npos);
    const auto nowhere =
        harness::run_game({"--headless", "--frames", "3", "--trace", "/dev/null", "--record", "/dev/null"});
    EXPECT_EQ(nowhere.status, 0) << nowhere.err;

    // A named pipe that is read takes the trace as it is written, whole.
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    const int reader = ::open((dir / "pipe").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const auto piped_trace = harness::run_game({"--headless", "--frames", "3", "--trace", dir / "pipe"});
    EXPECT_EQ(piped_trace.status, 0) << piped_trace.err;
    std::string got;
    char piece[4096];
    for (ssize_t n; (n = ::read(reader, piece, sizeof piece)) > 0;) got.append(piece, static_cast<size_t>(n));
    ::close(reader);
    EXPECT_EQ(got, harness::run_game({"--headless", "--frames", "3", "--trace", "-"}).out);
}

TEST(PlayersFiles, ARecordingIsReplacedOnlyWhenAskedAndOnlyOnceTheGameRuns) {
    PlayersFolder f;
    const std::string kept = slurp(f / "r.keys");
    // A window that cannot open: the game stops at initgraph, status 255.
    harness::Launch no_window;
    no_window.env = {"SDL_VIDEODRIVER=no-such-driver"};
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--record", f / "r.keys", "--overwrite", "--no-config"},
             {"--record", f / "fresh.keys", "--no-config"},
         }) {
        const auto before = contents_of(f.dir.path());
        const auto run = harness::run_game(args, {}, no_window);
        EXPECT_EQ(run.status, 255) << run.err;
        EXPECT_EQ(contents_of(f.dir.path()), before) << "a run that never started wrote a file";
    }
    const auto refused = harness::run_game({"--headless", "--frames", "5", "--record", f / "r.keys"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(slurp(f / "r.keys"), kept);

    // The new recording takes the old one's place and its mode.
    fs::permissions(f / "r.keys", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const auto replaced =
        harness::run_game({"--headless", "--frames", "5", "--record", f / "r.keys", "--overwrite"}, "3 tap space\n");
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    // Windows keeps no such mode: only whether a file is read-only.
    if (!harness::on_windows()) {
        EXPECT_EQ(fs::status(f / "r.keys").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    const std::string recording = slurp(f / "r.keys");
    EXPECT_TRUE(recording.starts_with("# renda98 ")) << recording;
    EXPECT_TRUE(recording.ends_with("\n3 down space\n3 up space\n5 end\n")) << recording;
}

// Written over a symbolic link, a trace or a snap goes where the link leads,
// and the link stays; so does a link that leads to no file yet.
TEST(PlayersFiles, OutputsAreWrittenThroughSymbolicLinks) {
    PlayersFolder f;
    fs::create_symlink("s.png", f.dir.path() / "snap-link.png");
    fs::create_directories(f.dir.path() / "shots");
    fs::create_symlink("shots/new.png", f.dir.path() / "dangling.png");
    const auto run = harness::run_game({"--headless", "--frames", "3", "--trace", f / "link.txt", "--snap",
                                        "3:" + f / "snap-link.png", "--snap", "3:" + f / "dangling.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* link : {"link.txt", "snap-link.png", "dangling.png"}) {
        EXPECT_TRUE(fs::is_symlink(f.dir.path() / link)) << link << " was replaced";
    }
    EXPECT_TRUE(slurp(f / "t.txt").starts_with("initgraph\n"));
    EXPECT_TRUE(slurp(f / "s.png").starts_with("\x89PNG"));
    EXPECT_TRUE(slurp(f / "shots/new.png").starts_with("\x89PNG"));
}

// `ulimit -f` as a shell sets it: the write fails with "File too large",
// the run ends with the one line and status 2, and the file that was there
// is whole, with no part file left beside it; a new file is not left half
// written.
TEST(PlayersFiles, AWriteThatFailsLeavesTheFileThatWasThere) {
    std::string taps;
    for (int flip = 1; flip <= 3000; ++flip) taps += std::to_string(flip) + " tap x\n";
    struct Case {
        std::vector<std::string> args;  // after --headless
        rlim_t limit;
        std::string message;
    };
    PlayersFolder f;
    const std::vector<Case> cases = {
        {{"--trace", f / "t.txt"}, 16 << 10, "writing trace '" + f / "t.txt" + "' failed: File too large"},
        // A new one, written in place to be followed as it grows, is removed.
        {{"--trace", f / "new.txt"}, 16 << 10, "writing trace '" + f / "new.txt" + "' failed: File too large"},
        {{"--record", f / "new.keys", "--frames", "3000"},
         16 << 10,
         "writing recording '" + f / "new.keys" + "' failed: File too large"},
        {{"--record", f / "r.keys", "--overwrite", "--frames", "3000"},
         16 << 10,
         "writing recording '" + f / "r.keys" + "' failed: File too large"},
        {{"--frames", "3", "--snap", "3:" + f / "s.png"},
         512,
         "cannot write snap '" + f / "s.png" + "': File too large"},
    };
    const auto before = contents_of(f.dir.path());
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        harness::Launch small_files;
        small_files.max_file_bytes = c.limit;
        const auto run = harness::run_game(args, taps, small_files);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err, "renda98: " + c.message + "\n");
        EXPECT_EQ(contents_of(f.dir.path()), before) << c.message;
    }
}

// A game killed mid-run (a crash, a power cut) leaves the old trace where it
// was; what it had written waits beside it in a .part file.
TEST(PlayersFiles, AGameKilledMidRunLeavesTheOldTraceWhole) {
    PlayersFolder f;
    const char* binary = std::getenv("RENDA98");
    ASSERT_NE(binary, nullptr);
    std::vector<std::string> args = {binary,   "--headless",     "--frames", "1000000000000",
                                     "--keys", f / "space.keys", "--trace",  f / "t.txt"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, binary, nullptr, nullptr, argv.data(), environ), 0);
    // Until the trace has been written to, in its part file or (as before)
    // in place.
    auto written = [&] {
        for (const auto& entry : fs::directory_iterator(f.dir.path())) {
            if (entry.path().extension() == ".part" && entry.file_size() > 0) return true;
        }
        return slurp(f / "t.txt") != "a trace kept\n";
    };
    while (!written()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(slurp(f / "t.txt"), "a trace kept\n");
}

// The part files a killed game left beside the files it was replacing are
// taken away by the next game that writes those names; one of a game still
// writing the name, and any of another name, stay.
TEST(PlayersFiles, PartFilesOfAKilledGameGoWithTheNextThatWritesTheirNames) {
    PlayersFolder f;
    const char* binary = std::getenv("RENDA98");
    ASSERT_NE(binary, nullptr);
    std::vector<std::string> args = {binary,     "--headless",     "--frames",   "1000000000000",
                                     "--keys",   f / "space.keys", "--trace",    f / "t.txt",
                                     "--record", f / "r.keys",     "--overwrite"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, binary, nullptr, nullptr, argv.data(), environ), 0);
    const auto parts = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(f.dir.path())) {
            if (entry.path().extension() == ".part") names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::string killed = "." + std::to_string(pid) + "-0.part";
    // Until both replacements are begun: the recording's at the first frame.
    const std::vector<std::string> begun = {"r.keys" + killed, "t.txt" + killed};
    int status = 0;
    while (parts() != begun) {
        ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the game ended before both part files were begun";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    // Another game, this one, writing t.txt now; and a part of another name.
    const std::string running = "t.txt." + std::to_string(getpid()) + "-0.part";
    std::ofstream(f / running) << "a game still writing\n";
    std::ofstream(f / ("c.conf" + killed)) << "another name\n";

    const auto next = harness::run_game(
        {"--headless", "--frames", "5", "--trace", f / "t.txt", "--record", f / "r.keys", "--overwrite"});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(parts(), (std::vector<std::string>{"c.conf" + killed, running}));
    EXPECT_TRUE(slurp(f / "t.txt").starts_with("initgraph\n"));
}

// Messages say what the disk says: a snap on a full disk. The disk is a
// tiny one of the test's own (a tmpfs in a namespace of its own), filled up.
TEST(PlayersFiles, ASnapOnAFullDiskSaysSo) {
    const char* binary = std::getenv("RENDA98");
    ASSERT_NE(binary, nullptr);
    if (std::system("unshare -rm true 2>/dev/null") != 0) GTEST_SKIP() << "no user namespaces here";
    TempDir dir;
    const std::string script =
        "mount -t tmpfs -o size=64k none \"$1\" && { head -c 1M /dev/zero > \"$1/fill\" 2>/dev/null; "
        "exec \"$2\" --headless --frames 3 --snap 3:\"$1/s.png\"; }";
    const auto run = harness::run_binary("/usr/bin/unshare", {"-rm", "sh", "-c", script, "sh", dir.path(), binary});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err, "renda98: cannot write snap '" + dir / "s.png" + "': No space left on device\n");
}

}  // namespace
