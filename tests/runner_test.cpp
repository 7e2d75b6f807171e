// The headless runner as a player or a script meets it: the command line,
// key scripts, traces and snaps, through the real binary.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "harness.hpp"

namespace fs = std::filesystem;

namespace {

// The trace tests look calls up by position, so comment lines have to go first: one left at the
// front would shift every index after it.
std::vector<std::string> lines_of(const std::string& text) { return harness::strip_comments(text); }

using harness::slurp;
using harness::TempDir;

}  // namespace

// A flip shows in the trace as setactivepage followed by setvisualpage, with the two pages
// swapped: drawing goes to page 0 while page 1 is shown. The first flip comes straight after
// initgraph, before the game has cleared or drawn anything.
TEST(Runner, TwoFramesTraceBeginsWithTheFirstFlip) {
    auto run = harness::run_game({"--headless", "--frames", "2", "--trace", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto calls = lines_of(run.out);
    // Stops the test here if the trace is too short, since calls[3] and calls.back() below would
    // read past the end of the vector.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "initgraph");
    EXPECT_EQ(calls[1], "setactivepage 0");
    EXPECT_EQ(calls[2], "setvisualpage 1");
    EXPECT_EQ(calls[3], "clearviewport");
    int flips = 0;
    // The comparison adds 0 or 1, and one half of the flip's pair is enough to count it. Two
    // frames asked for must give two flips.
    for (const auto& c : calls) flips += c.starts_with("setactivepage");
    EXPECT_EQ(flips, 2);
    EXPECT_NE(calls.back(), "closegraph");  // stopped by the frame limit, not by the game
}

// The same run twice, with only the trace's destination changed, so the texts must agree byte for
// byte. This also requires that nothing but the trace reaches stdout in a headless run.
TEST(Runner, TraceFileMatchesTraceOnStdout) {
    TempDir dir;
    auto to_file = harness::run_game({"--headless", "--frames", "30", "--trace", dir / "t.txt"}, "3 tap space\n");
    auto to_stdout = harness::run_game({"--headless", "--frames", "30", "--trace", "-"}, "3 tap space\n");
    ASSERT_EQ(to_file.status, 0) << to_file.err;
    const std::string text = slurp(dir / "t.txt");
    EXPECT_EQ(text, to_stdout.out);
    // Equal texts alone would also pass if both were empty or the key script were ignored; 32 is
    // the space character the script taps.
    EXPECT_NE(text.find("getch 32"), std::string::npos);
}

// Each case is a command line that must be refused before the game starts: status 2, nothing on
// stdout, one line on stderr with the program's name in front, and no output file begun. The files
// the cases name are all made first, because the cases hold their paths.
TEST(Runner, BadInputIsOneLineOnStderrAndStatus2) {
    TempDir dir;
    std::ofstream(dir / "bad.keys") << "0 tap space\n5 tap spcae\n";
    // Stamps may not go backwards: 4 after 5 is refused at the second line.
    std::ofstream(dir / "back.keys") << "5 tap space\n4 tap space\n";
    std::ofstream(dir / "action.keys") << "# ok\n1 press space\n";
    std::ofstream(dir / "code.keys") << "1 char 300\n";
    // Twenty nines are more than 2^64 - 1 = 18446744073709551615, so the stamp fits no 64-bit
    // integer and must be refused rather than wrapped round.
    std::ofstream(dir / "overflow.keys") << "1 tap space\n99999999999999999999 tap space\n";
    // The text before the filler is 13 bytes, which with 2000 of x makes the 2013 in the expected
    // message; the newline is not counted. A comment does not excuse a line from the limit.
    std::ofstream(dir / "long.keys") << "1 tap space #" << std::string(2000, 'x') << "\n";
    // The length 8 is given because the bytes hold zeros: built from the literal alone, the string
    // would end after its third byte. Binary mode keeps the newline a single byte on every system.
    std::ofstream(dir / "binary.keys", std::ios::binary) << std::string("\x1f\x8b\x08\x00\x00\x00\n\x03", 8);
    std::ofstream(dir / "locked.keys") << "1 tap space\n";
    // The mode is taken away only after the file is written. The case that uses it is added
    // further down, and only for a user whom the mode binds.
    fs::permissions(dir / "locked.keys", fs::perms::none);
    std::ofstream(dir / "scale.conf") << "# the window\nscale = x2\n";
    std::ofstream(dir / "unknown.conf") << "sclae = 2\n";
    // trace and config are good options on the command line but are refused in a settings file,
    // with a message different from that for an unknown option.
    std::ofstream(dir / "trace.conf") << "trace = t.txt\n";
    std::ofstream(dir / "config.conf") << "config = other.conf\n";
    std::ofstream(dir / "bare.conf") << "fullscreen\n";
    std::ofstream(dir / "flag.conf") << "fullscreen = maybe\n";
    fs::create_directories(dir / "adir");
    // Nothing in the test ever opens the other end, so a program that opened this pipe and waited
    // would hang the test instead of failing it.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    // What a snap may not replace, under names a snap may have.
    fs::create_directories(dir / "adir.png");
    // The name ends in .png so that it passes the check of the snap's name and reaches the check
    // of what already stands there.
    ASSERT_EQ(mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    // The link leads to itself, so following it never arrives at a file and the system gives up
    // with its own error.
    fs::create_symlink("loop.keys", dir / "loop.keys");
    // Over 64 MiB, and no room taken on the disk.
    std::ofstream(dir / "huge.keys") << "1 tap space\n";
    // One byte past the limit, 67108865 in all, so the boundary itself is tested. The file grows
    // without its new part being written.
    fs::resize_file(dir / "huge.keys", (64u << 20) + 1);
    // args is only what the case adds: the loop below puts a --trace in front. The message is a
    // fragment so that a case can leave out the rest of a long line.
    struct Case {
        std::vector<std::string> args;
        std::string message;  // a fragment of the one line
    };
    // Values are tried just past each edge as well as far off: 1000000000001 is 10^12 + 1, and
    // frame 0 is refused because frames count from 1. An option with no value and one with an
    // empty value are told apart: --keys at the end "needs a value", while --keys= "wants a file
    // name, not ''". The list is not const because the system's own cases are added to it below.
    std::vector<Case> cases = {
        {{"--headless", "--bogus"}, "unknown option '--bogus'"},
        {{"--headless", "--frames"}, "--frames needs a value"},
        {{"--headless", "--keys"}, "--keys needs a value: FILE|-"},
        {{"--headless", "--frames", "ten"}, "--frames wants a whole number"},
        {{"--headless", "--frames", "0"}, "--frames wants a whole number"},
        {{"--headless", "--frames", "-5"}, "--frames wants a whole number"},
        {{"--headless", "--frames", "1.5"}, "--frames wants a whole number"},
        {{"--headless", "--frames", "1000000000001"}, "--frames wants a whole number from 1 to 10^12"},
        {{"--headless", "--frames", "99999999999999999999"}, "--frames wants a whole number"},
        {{"--headless", "--fps", "0"}, "--fps wants a number from 1 to 1000"},
        {{"--headless", "--fps", "1e9"}, "--fps wants a number from 1 to 1000"},
        {{"--headless", "--fps", "fast"}, "--fps wants a number from 1 to 1000, not 'fast'"},
        {{"--headless", "--fps", "nan"}, "--fps wants a number from 1 to 1000"},
        {{"--headless", "--scale", "x2"}, "--scale wants a whole number"},
        {{"--headless", "--aspect", "16:9"}, "--aspect wants 4:3 or 1:1"},
        {{"--headless", "--snap", "5"}, "--snap wants N:FILE.png"},
        {{"--headless", "--snap", "0:a.png"}, "--snap wants N:FILE.png"},
        {{"--headless", "--snap", "10:x.jpg"},
         "--snap writes PNG pictures: the file name must end in .png, not 'x.jpg'"},
        {{"--headless", "--snap", "10:png"}, "the file name must end in .png, not 'png'"},
        {{"--headless", "--snap", "10:.png"}, "the file name must end in .png, not '.png'"},
        {{"--headless", "--snap", "10:shot.png.gz"}, "the file name must end in .png, not 'shot.png.gz'"},
        {{"--headless", "--keys="}, "--keys wants a file name, not ''"},
        {{"--headless", "--keys", dir / "missing.keys"}, "missing.keys': No such file or directory"},
        {{"--headless", "--keys", dir / "adir"}, "key script '" + dir / "adir" + "': Is a directory"},
        {{"--headless", "--keys", dir / "huge.keys"}, "huge.keys' is over 64 MiB"},
        // Nothing may ever write to these: refused at once, never waited on.
        {{"--headless", "--keys", "/dev/zero"}, "cannot read key script '/dev/zero': it is not a regular file"},
        {{"--headless", "--config", "/dev/null"}, "settings file '/dev/null': it is not a regular file"},
        {{"--headless", "--keys", dir / "binary.keys"}, "binary.keys:1: binary byte 0x1f in the line"},
        {{"--headless", "--keys", dir / "bad.keys"}, "bad.keys:2: unknown key 'spcae'"},
        {{"--headless", "--keys", dir / "action.keys"}, "action.keys:2: unknown action 'press'"},
        {{"--headless", "--keys", dir / "code.keys"}, "code.keys:1: character code '300' is over 255"},
        {{"--headless", "--keys", dir / "back.keys"}, "back.keys:2: stamp '4' is before"},
        {{"--headless", "--keys", dir / "overflow.keys"}, "overflow.keys:2: stamp '99999999999999999999' is too large"},
        {{"--headless", "--keys", dir / "long.keys"}, "long.keys:1: line is 2013 bytes long (at most 1024)"},
        {{"--headless", "--trace", ""}, "--trace wants a file name or -, not ''"},
        {{"--headless", "--trace", dir / "no/such/dir/t.txt"}, "t.txt': No such file or directory"},
        {{"--headless", "--trace", dir / "adir"}, "cannot write trace '" + dir / "adir" + "': Is a directory"},
        {{"--headless", "--snap", "3:" + (dir / "no/such/dir/s.png")}, "s.png': No such file or directory"},
        {{"--headless", "--snap", "3:" + (dir / "adir.png")},
         "cannot write snap '" + dir / "adir.png" + "': Is a directory"},
        {{"--headless", "--stats=yes"}, "--stats takes no value"},
        {{"--headless", "--map", "Z"}, "--map wants HOST=KEY (say Z=kp1 or pad:a=space), not 'Z'"},
        {{"--headless", "--map", "=kp1"}, "--map wants HOST=KEY"},
        {{"--headless", "--map=Z="}, "--map wants HOST=KEY"},
        {{"--headless", "--config", dir / "scale.conf"},
         "scale.conf:2: scale wants a whole number from 1 to 16, not 'x2'"},
        {{"--headless", "--config", dir / "unknown.conf"}, "unknown.conf:1: unknown option 'sclae'"},
        {{"--headless", "--config", dir / "trace.conf"}, "trace.conf:1: trace is for the command line only"},
        {{"--headless", "--config", dir / "config.conf"}, "config.conf:1: config is for the command line only"},
        {{"--headless", "--config", dir / "bare.conf"}, "bare.conf:1: expected 'option = value', not 'fullscreen'"},
        {{"--headless", "--config", dir / "flag.conf"}, "flag.conf:1: fullscreen wants yes or no, not 'maybe'"},
        {{"--headless", "--config", dir / "missing.conf"},
         "cannot read settings file '" + dir / "missing.conf" + "': No such file or directory"},
        {{"--headless", "--config", dir / "adir"}, "cannot read settings file '" + dir / "adir" + "': Is a directory"},
        {{"--headless", "--overwrite"}, "--overwrite goes with --record"},
        {{"--headless", "--no-headless"}, "unknown option '--no-headless'"},
        {{"--headless", "--config="}, "--config wants a file name, not ''"},
        {{"--headless", "--config", dir / "scale.conf", "--no-config"}, "--config and --no-config cannot go together"},
        {{"--headless", "--no-config=yes"}, "--no-config takes no value"},
    };
    // The reasons of a POSIX system, whatever they are: Windows has no
    // symbolic links for a player to make, no named pipes in its folders,
    // no /proc, and other words for a name too long or a path through a
    // file.
    const std::vector<Case> posix_reasons = {
        {{"--headless", "--keys", dir / "pipe"}, "key script '" + dir / "pipe" + "': it is not a regular file"},
        {{"--headless", "--config", dir / "pipe"}, "settings file '" + dir / "pipe" + "': it is not a regular file"},
        {{"--headless", "--snap", "3:" + (dir / "pipe.png")}, "pipe.png': it is not a regular file"},
        // A pipe is written only while something reads it: never waited on.
        {{"--headless", "--trace", dir / "pipe"},
         "cannot write trace '" + dir / "pipe" + "': no one reads the named pipe"},
        {{"--headless", "--record", dir / "pipe"},
         "cannot write recording '" + dir / "pipe" + "': no one reads the named pipe"},
        // The system's own reason, whatever it is.
        {{"--headless", "--keys", dir / "loop.keys"}, "loop.keys': Too many levels of symbolic links"},
        {{"--headless", "--keys", dir / std::string(300, 'k')}, "kkk': File name too long"},
        {{"--headless", "--keys", dir / "bad.keys/x.keys"}, "x.keys': Not a directory"},
        // Unreadable even as root: the first page of the process is never mapped.
        {{"--headless", "--keys", "/proc/self/mem"}, "cannot read key script '/proc/self/mem': Input/output error"},
        {{"--headless", "--trace", dir / "loop.keys"}, "loop.keys': Too many levels of symbolic links"},
        {{"--headless", "--trace", dir / std::string(300, 't')}, "ttt': File name too long"},
        {{"--headless", "--trace", dir / "bad.keys/t.txt"}, "t.txt': Not a directory"},
    };
    // And Windows' own: its null device, a name it forbids, a path through a file.
    const std::vector<Case> windows_reasons = {
        {{"--headless", "--keys", "NUL"}, "cannot read key script 'NUL': it is not a regular file"},
        {{"--headless", "--config", "NUL"}, "cannot read settings file 'NUL': it is not a regular file"},
        {{"--headless", "--trace", dir / "what?.txt"}, "what?.txt': Invalid argument"},
        {{"--headless", "--keys", dir / "bad.keys/x.keys"}, "x.keys': No such file or directory"},
    };
    if (harness::on_windows()) {
        // The count of cases left out goes into the test's output, so a shorter run can be seen as
        // such.
        std::cout << "not on Windows: " << posix_reasons.size() << " cases of the system's own reasons" << std::endl;
        cases.insert(cases.end(), windows_reasons.begin(), windows_reasons.end());
    } else {
        cases.insert(cases.end(), posix_reasons.begin(), posix_reasons.end());
    }
    // Root reads a file whatever its mode says.
    if (geteuid() != 0) cases.push_back({{"--headless", "--keys", dir / "locked.keys"}, "Permission denied"});
    // The checks in the loop are EXPECT and not ASSERT, so one failing case does not hide those
    // after it; the case's message or the stderr printed tells which one failed.
    for (const auto& c : cases) {
        // A trace asked for first must not be started either.
        std::vector<std::string> args = {"--trace", dir / "half.txt"};
        // The case's arguments follow the trace's, so a program that opened each output while
        // still reading its options would have made half.txt before meeting the fault. For the
        // cases about --trace itself, the option is simply given twice.
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto run = harness::run_game(args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_TRUE(run.out.empty()) << c.message << ": the game must not start";
        EXPECT_NE(run.err.find(c.message), std::string::npos) << "got: " << run.err;
        // Exactly one newline: neither a second message nor a usage text may follow the first.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(run.err.starts_with("renda98: ")) << run.err;
        EXPECT_FALSE(fs::exists(dir / "half.txt")) << c.message << ": a trace was begun";
    }
    // The trace and snap cases that name a path under no/such/dir must not have made the missing
    // folders on the way.
    EXPECT_FALSE(fs::exists(dir / "no"));
    // A snap that wrote a new file and moved it over the old name would leave a regular file here,
    // even if it reported an error.
    EXPECT_EQ(fs::status(dir / "pipe.png").type(), fs::file_type::fifo) << "a snap must not replace a pipe";
}

// A write that fails ends the run at once: a snap due later is never reached.
TEST(Runner, TraceOrRecordingThatCannotBeWrittenStopsTheRunAtTheFirstFailedWrite) {
    // Writes to /dev/full fail for want of space although opening it succeeds, which gives a
    // failure during the run and not at the start.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempDir dir;
    // The snap at frame 5000 serves as a marker: its "not written" line proves that the run ended
    // earlier. The whole of stderr is compared, so the cause must come first and its consequence
    // second.
    auto trace = harness::run_game({"--headless", "--trace", "/dev/full", "--snap", "5000:" + (dir / "late.png")});
    EXPECT_EQ(trace.status, 2);
    EXPECT_EQ(trace.err,
              "renda98: writing trace '/dev/full' failed: No space left on device\n"
              "renda98: snap '" +
                  (dir / "late.png") + "' not written: the run ended before frame 5000\n");

    // A recording that outgrows the largest file allowed (ulimit -f), over
    // 100 KiB of key lines from a tap a frame.
    std::string taps;
    for (int flip = 1; flip <= 5000; ++flip) taps += std::to_string(flip) + " tap x\n";
    harness::Launch small_files;
    // The limit is 16384 bytes for any file the game writes. By default a POSIX system ends a
    // process that goes past it with a signal, so the status 2 and the message below also require
    // that the failed write comes back to the program as an error.
    small_files.max_file_bytes = 16 << 10;
    auto recording = harness::run_game(
        {"--headless", "--record", dir / "r.keys", "--snap", "5000:" + (dir / "late.png")}, taps, small_files);
    EXPECT_EQ(recording.status, 2);
    EXPECT_EQ(recording.err, "renda98: writing recording '" + (dir / "r.keys") +
                                 "' failed: File too large\n"
                                 "renda98: snap '" +
                                 (dir / "late.png") + "' not written: the run ended before frame 5000\n");
}

// With --trace - the trace's lines come out in call order with the game's
// own words on stdout, here the BGI stop after a window that cannot open.
TEST(Runner, TraceOnStdoutComesBeforeTheStopItLedTo) {
    // There is no --headless in this run, so the game really tries to open a window, and the
    // driver's name makes that fail.
    harness::Launch no_video;
    no_video.env = {"SDL_VIDEODRIVER=no-such-driver"};
    auto run = harness::run_game({"--trace", "-"}, {}, no_video);
    // 255 is the status of the game's own stop, distinct from the 2 with which bad options and
    // failed files end.
    EXPECT_EQ(run.status, 255) << run.err;
    // The order in one stream is the point: if the trace were held in a buffer of its own until
    // exit, initgraph would come out after the error it led to.
    EXPECT_EQ(run.out, "initgraph\n\nBGI Error: Graphics not initialized (use 'initgraph')\n");
}

TEST(Runner, KeyScriptFromStandardInput) {
    const std::string script = "1 char 13\n2 tap space\n";
    harness::Launch piped;
    piped.input = script;
    // The script goes in as the process's input here, with --keys - naming it; the run it is
    // compared with hands the same text to run_game as its key script.
    auto from_stdin = harness::run_game({"--headless", "--frames", "3", "--trace", "-", "--keys", "-"}, {}, piped);
    ASSERT_EQ(from_stdin.status, 0) << from_stdin.err;
    auto from_file = harness::run_game({"--headless", "--frames", "3", "--trace", "-"}, script);
    EXPECT_EQ(from_stdin.out, from_file.out);
    // Guards against two runs that agree only because neither read the script.
    EXPECT_NE(from_stdin.out.find("getch 13"), std::string::npos);

    // Launch is reused with a new input. With no file to name, the message says "standard input"
    // and still gives the line.
    piped.input = "1 tap space\n2 tap spcae\n";
    auto bad = harness::run_game({"--headless", "--keys", "-"}, {}, piped);
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "renda98: standard input:2: unknown key 'spcae'\n");
}

// As some editors save it: a byte-order mark before the first stamp. One
// anywhere else is shown in the message, not hidden in it.
TEST(Runner, KeyScriptWithAByteOrderMarkAndMessagesThatShowInvisibleBytes) {
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows: written together, \xBF and the 1 would be read as one escape.
    auto marked = harness::run_game({"--headless", "--frames", "3", "--trace", "-"},
                                    "\xEF\xBB\xBF"
                                    "1 char 13\n");
    ASSERT_EQ(marked.status, 0) << marked.err;
    EXPECT_NE(marked.out.find("getch 13"), std::string::npos);

    TempDir dir;
    // The mark stands at the start of the second line, where it is no longer a byte-order mark but
    // part of the stamp. The literal is split for the same reason as above.
    std::ofstream(dir / "marked.keys") << "1 char 13\n\xEF\xBB\xBF"
                                          "2 char 13\n";
    auto late_mark = harness::run_game({"--headless", "--keys", dir / "marked.keys"});
    EXPECT_EQ(late_mark.status, 2);
    // The expected text holds real backslashes: the three bytes are spelt out in front of the 2,
    // so the reader can see why what looks like a number is refused.
    EXPECT_EQ(late_mark.err, "renda98: " + (dir / "marked.keys") + ":2: stamp '\\xef\\xbb\\xbf2' is not a number\n");
    // The value is a 2 followed by a zero-width space, which a terminal would show as a plain 2.
    // Options spell such bytes out just as key scripts do.
    auto option = harness::run_game({"--scale", "2\xE2\x80\x8B"});
    EXPECT_EQ(option.err, "renda98: --scale wants a whole number from 1 to 16, not '2\\xe2\\x80\\x8b'\n");
}

TEST(Runner, KeyScriptMayComeThroughAPipe) {
    // As with a shell's <(...): a pipe the program is given open, named
    // /dev/fd/N; no size to ask for, read to the end.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The reader meets the end of the script only when no process holds the write end open. So it
    // is kept from passing through exec into a child, and closed here before the run.
    ASSERT_EQ(fcntl(ends[1], F_SETFD, FD_CLOEXEC), 0);
    const std::string script = "1 char 13\n";
    // Nobody reads yet, so the script must fit in the pipe's own buffer or this write would block
    // for ever; it is ten bytes.
    ASSERT_EQ(write(ends[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
    close(ends[1]);
    // The read end is left without the close-on-exec flag on purpose: the child inherits it under
    // the same number, which is what the path names.
    auto run = harness::run_game(
        {"--headless", "--frames", "2", "--trace", "-", "--keys", "/dev/fd/" + std::to_string(ends[0])});
    // Only after the run, since the child gets its copy from this one when it starts.
    close(ends[0]);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("getch 13"), std::string::npos);
}

TEST(Runner, SnapIsTheShownPageAsATwoColourPng) {
    TempDir dir;
    // Two snaps in one run, the second on the last frame allowed: the frame limit must not cut off
    // a snap due on that very frame.
    auto run = harness::run_game(
        {"--headless", "--frames", "3", "--snap", "1:" + (dir / "one.png"), "--snap", "3:" + (dir / "three.png")});
    ASSERT_EQ(run.status, 0) << run.err;
    // After the first flip page 1 is shown, and nothing has been drawn on it.
    png_image one{};
    // libpng's simplified reader wants the version set, and the rest of the structure zeroed,
    // before its first call.
    one.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&one, (dir / "one.png").c_str()));
    EXPECT_EQ(one.width, 640u);
    EXPECT_EQ(one.height, 400u);
    // Set between the two calls: beginning the read fills in the file's own format, and the
    // buffer's size is worked out from the format chosen here. Grey is one byte a pixel, so 640 x
    // 400 needs 256000 bytes.
    one.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(one));
    // A row stride of 0 means rows packed with no gap, which matches the buffer's size; finishing
    // the read also frees what libpng held for the image.
    ASSERT_TRUE(png_image_finish_read(&one, nullptr, pixels.data(), 0, nullptr));
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t p) { return p == 0; }));
    // After the third flip the first title frame is shown: something is lit.
    png_image three{};
    three.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&three, (dir / "three.png").c_str()));
    three.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> lit(PNG_IMAGE_SIZE(three));
    ASSERT_TRUE(png_image_finish_read(&three, nullptr, lit.data(), 0, nullptr));
    // Only that something is lit is checked, so the title's drawing may change without breaking
    // this test.
    EXPECT_TRUE(std::any_of(lit.begin(), lit.end(), [](uint8_t p) { return p != 0; }));
}

TEST(Runner, SnapThatNeverComesIsReportedAtExit) {
    TempDir dir;
    // The run stops at frame 5, four short of the snap. The frame limit alone would end with
    // status 0; the snap still owed makes it 2.
    auto run = harness::run_game({"--headless", "--frames", "5", "--snap", "9:" + (dir / "late.png")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("late.png' not written: the run ended before frame 9"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "late.png"));
}

TEST(Runner, HelpListsEveryOptionAndVersionPrintsOne) {
    auto help = harness::run_game({"--help"});
    EXPECT_EQ(help.status, 0);
    // Each option is looked for separately, with its name in the failure message. An option added
    // to the program is checked here only once it is added to this list.
    for (const char* option : {"--headless", "--keys", "--trace", "--frames", "--snap", "--scale", "--fullscreen",
                               "--aspect", "--fps", "--stats", "--help", "--version"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    auto short_help = harness::run_game({"-h"});
    EXPECT_EQ(short_help.status, 0);
    EXPECT_EQ(short_help.out, help.out);
    // The spaces around the names are part of the match, so this finds the option's own row in the
    // list and not a mention elsewhere.
    EXPECT_NE(help.out.find("  -h, --help "), std::string::npos) << help.out;
    // The keys of the window too, which no option names.
    EXPECT_TRUE(
        help.out.ends_with("\n\nIn the window: F1 shows how to play and the keys, Pause pauses,\n"
                           "Alt+Return or F11 toggles fullscreen, F12 saves a screenshot.\n"))
        << help.out;
    auto version = harness::run_game({"--version"});
    EXPECT_EQ(version.status, 0);
    // Only the name is fixed, so a new version number needs no change here.
    EXPECT_TRUE(version.out.starts_with("renda98 ")) << version.out;
}
