// Recording the keys as played: each key event as the script line that has
// the keyboard do the same, the recording file as it is written, and a
// focus loss as the release of the keys held.
#include "program/recorder.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "backends/window/keymap.hpp"
#include "formats/keyscript.hpp"
#include "harness.hpp"
#include "machine/key_input.hpp"

namespace platform {
namespace {

using Kind = KeyEvent::Kind;

// The two views a game has of the keyboard, the groups of held keys and the queue of typed
// characters, compared as one value.
struct KeyboardState {
    std::array<uint8_t, Keyboard::kGroups> groups{};
    std::vector<int16_t> chars;
    bool operator==(const KeyboardState&) const = default;
};

// Takes the keyboard by value because take_char empties the buffer: the draining happens to a
// copy, so a test can call this twice on one keyboard and see the same state.
KeyboardState state_of(Keyboard keyboard) {
    KeyboardState state;
    for (int g = 0; g < Keyboard::kGroups; ++g) state.groups[g] = keyboard.group(g);
    while (keyboard.has_char()) state.chars.push_back(keyboard.take_char());
    return state;
}

// Keys held and characters waiting, so that a line doing too much or too
// little to either view shows.
Keyboard busy_keyboard() {
    // Leaves 0x34 and 0x57 held, and 32 and then 'x' waiting in the buffer.
    Keyboard keyboard;
    keyboard.apply({Kind::down, 0x34, 32});
    keyboard.apply({Kind::down, 0x57, kNoChar});
    keyboard.apply({Kind::chr, kNoScan, 'x'});
    return keyboard;
}

// Sends each event along two paths, straight into one keyboard and through script_line and
// parse_keyscript into another that starts out the same, and compares the results. The scans and
// codes include values past the valid ranges, such as 128 and 256, so those must also act alike on
// both paths.
TEST(ScriptLine, EveryKeyEventReplaysToTheSameKeyboard) {
    std::vector<int16_t> scans{kNoScan, 128, 200};
    for (int16_t scan = 0; scan < 128; ++scan) scans.push_back(scan);
    const int16_t codes[] = {kNoChar, 0, 8, 13, 32, 49, 61, 95, 127, 255, 256, 1000};
    const Stamp at{7, 3};
    for (Kind kind : {Kind::down, Kind::up, Kind::chr}) {
        for (int16_t scan : scans) {
            for (int16_t code : codes) {
                const ScriptedEvent event{at, {kind, scan, code}};
                const std::string line = script_line(event);
                SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << " scan " << scan << " code "
                                                << code << ": '" << line << "'");
                Keyboard direct = busy_keyboard();
                direct.apply(event.event);
                Keyboard replayed = busy_keyboard();
                const ParseResult parsed = parse_keyscript(line);
                ASSERT_EQ(parsed.error, "");
                // An event that changes nothing becomes an empty line, which parses to no events.
                // The replayed keyboard then stays as it was, and the comparison below demands
                // that the direct one did too.
                ASSERT_LE(parsed.events.size(), 1u);
                for (const ScriptedEvent& e : parsed.events) {
                    EXPECT_EQ(e.at, at);
                    replayed.apply(e.event);
                }
                EXPECT_EQ(state_of(direct), state_of(replayed));
            }
        }
    }
}

TEST(ScriptLine, KeysByNameAndCharactersOnlyWhereTheyDiffer) {
    struct Case {
        Stamp at;
        KeyEvent event;
        std::string_view line;
    };
    // A down line adds the character only where it differs from what the key types: 0x34 with 32
    // is just "space", while 0x0C with '=' needs the 61. A missing or out-of-range character, such
    // as 300, is written "none", except for a key that types nothing anyway, like xfer. An up line
    // carries no character, and a second stamp number of 0 is left out.
    const Case cases[] = {
        {{7, 0}, {Kind::down, 0x34, 32}, "7 down space"},
        {{7, 2}, {Kind::down, 0x34, 32}, "7.2 down space"},
        {{0, 0}, {Kind::up, 0x1C, 13}, "0 up return"},  // the first name of the key
        {{1, 0}, {Kind::up, 0x00, kNoChar}, "1 up esc"},
        {{1, 1}, {Kind::down, 0x4A, '1'}, "1.1 down kp1"},
        {{2, 0}, {Kind::down, 0x34, kNoChar}, "2 down space none"},
        {{2, 0}, {Kind::down, 0x34, 300}, "2 down space none"},
        {{2, 0}, {Kind::down, 0x0C, '='}, "2 down caret 61"},
        {{2, 0}, {Kind::down, 0x33, kNoChar}, "2 down ro none"},
        {{2, 0}, {Kind::down, 0x35, kNoChar}, "2 down xfer"},
        {{3, 0}, {Kind::down, 0x57, kNoChar}, "3 down scan:0x57"},
        {{3, 0}, {Kind::down, 0x7F, 'A'}, "3 down scan:0x7f 65"},
        {{3, 0}, {Kind::up, 0x57, 'A'}, "3 up scan:0x57"},
        {{4, 9}, {Kind::chr, kNoScan, 32}, "4.9 char 32"},
        {{4, 9}, {Kind::chr, 0x34, 27}, "4.9 char 27"},
        // A key the PC-98 lacks types its character alone.
        {{5, 0}, {Kind::down, kNoScan, '<'}, "5 char 60"},
        // Events that change nothing.
        {{5, 0}, {Kind::down, kNoScan, kNoChar}, ""},
        {{5, 0}, {Kind::up, kNoScan, 32}, ""},
        {{5, 0}, {Kind::chr, kNoScan, kNoChar}, ""},
        {{5, 0}, {Kind::chr, kNoScan, 256}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(script_line({c.at, c.event}), c.line);
}

// A recording made in the window names every key it holds.
TEST(ScriptLine, EveryKeyOfTheHostKeyboardIsRecordedByName) {
    // Walks the whole range of SDL scancodes, skipping those with no PC-98 key. The scan: form is
    // the fallback for a key without a name, so finding it means that keymap and script names have
    // drifted apart.
    for (int host = 0; host < SDL_NUM_SCANCODES; ++host) {
        const int16_t scan = pc98_scan(static_cast<SDL_Scancode>(host));
        if (scan == kNoScan) continue;
        const std::string line = script_line({{1, 0}, {Kind::down, scan, kNoChar}});
        EXPECT_EQ(line.find("scan:"), std::string::npos) << SDL_GetScancodeName(static_cast<SDL_Scancode>(host));
    }
}

// A recording, read where it is: while the game runs it is written beside
// its place (r.keys.PID-N.part) and renamed into it at the end.
struct TempFile {
    // Must stay above path, whose initialiser uses it: members are initialised in the order they
    // are declared.
    harness::TempDir dir;
    std::string path = dir / "r.keys";
    // Looks in the final place first, then for the part file by its prefix. An empty result can
    // mean no file as well as an empty one; files() tells the two apart.
    std::string text() const {
        if (std::filesystem::exists(path)) return harness::slurp(path);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            if (entry.path().filename().string().starts_with("r.keys.")) return harness::slurp(entry.path());
        }
        return {};
    }
    size_t files() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.path()), {}));
    }
};

TEST(Recorder, HeaderIsCommentsThatKeepTheScriptGood) {
    TempFile file;
    {
        Recorder recorder;
        recorder.open(file.path, {"renda98 key recording", "options: --record a\x1b[0mb", std::string(2000, 'x')});
        EXPECT_EQ(file.files(), 0u) << "nothing is created before the game runs";
        recorder.tick();
        // Written at the first frame, before any key.
        const std::string text = file.text();
        EXPECT_TRUE(text.starts_with("# renda98 key recording\n# options: --record a?[0mb\n# xxx")) << text;
        recorder.record({{1, 0}, {Kind::down, 0x34, 32}});
    }
    const ParseResult parsed = parse_keyscript(file.text());
    EXPECT_EQ(parsed.error, "") << "line " << parsed.error_line;
    EXPECT_EQ(parsed.events.size(), 1u);
}

// What a frame's keys did is on the disk as the next frame begins: a game
// killed (SIGKILL, a power cut) loses no more than the frame under way.
TEST(Recorder, EachFramesKeysAreOnTheDiskAsTheNextFrameBegins) {
    TempFile file;
    const std::string header = "# h\n";
    {
        Recorder recorder;
        recorder.open(file.path, {"h"});
        recorder.record({{1, 0}, {Kind::down, 0x34, 32}});
        EXPECT_EQ(file.text(), header) << "nothing is written before a frame begins";
        recorder.tick();
        EXPECT_EQ(file.text(), header + "1 down space\n");
        recorder.record({{2, 1}, {Kind::up, 0x34, kNoChar}});
        recorder.record({{2, 3}, {Kind::chr, kNoScan, 32}});
        EXPECT_EQ(file.text(), header + "1 down space\n") << "the frame under way waits for the next";
        recorder.tick();
        EXPECT_EQ(file.text(), header + "1 down space\n2.1 up space\n2.3 char 32\n");
        recorder.tick();
        recorder.record({{4, 0}, {Kind::chr, kNoScan, 13}});
    }
    EXPECT_EQ(file.text(), header + "1 down space\n2.1 up space\n2.3 char 32\n4 char 13\n");
}

TEST(Recorder, UnwritablePathEndsTheRunAtTheFirstFrameAndSaysWhy) {
    Recorder recorder;
    recorder.open("/nonexistent-dir/r.keys", {});
    EXPECT_FALSE(recorder.tick());
    EXPECT_EQ(recorder.error(), "No such file or directory");
    EXPECT_FALSE(recorder.commit());
}

TEST(KeyInput, FocusLossIsRecordedAsTheReleaseOfEachKeyHeld) {
    TempFile file;
    Keyboard keyboard;
    {
        Recorder recorder;
        // With no header lines given, the file holds events alone.
        recorder.open(file.path, {});
        KeyInput first(keyboard, Stamp{4, 0}, &recorder);
        first.apply({Kind::down, 0x4B, '2'});
        first.apply({Kind::down, 0x34, 32});
        first.apply({Kind::down, 0x1C, 13});
        first.apply({Kind::up, 0x1C, kNoChar});
        // A second input at a later stamp shares the keyboard, so it releases keys that the first
        // one pressed.
        KeyInput second(keyboard, Stamp{6, 2}, &recorder);
        second.release_all();
        second.release_all();  // nothing held any more: nothing to record
    }
    // Return was already up, so only two releases are recorded, and they come in scan order, 0x34
    // before 0x4B, although kp2 was pressed first.
    EXPECT_EQ(file.text(),
              "4 down kp2\n4 down space\n4 down return\n4 up return\n"
              "6.2 up space\n6.2 up kp2\n");
    EXPECT_EQ(state_of(keyboard).groups, (std::array<uint8_t, Keyboard::kGroups>{}));
    EXPECT_EQ(state_of(keyboard).chars, (std::vector<int16_t>{'2', 32, 13})) << "the buffer is kept";
}

TEST(KeyInput, WithoutARecorderEventsReachTheKeyboardAlone) {
    Keyboard keyboard;
    KeyInput input(keyboard, Stamp{1, 0}, nullptr);
    input.apply({Kind::down, 0x34, 32});
    EXPECT_TRUE(keyboard.is_down(0x34));
    input.release_all();
    EXPECT_FALSE(keyboard.is_down(0x34));
    // Releasing the key does not take back the character it typed: the 32 is still waiting.
    EXPECT_EQ(keyboard.buffered(), 1);
}

}  // namespace
}  // namespace platform
