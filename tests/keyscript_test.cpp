/*
 * Pins the text format of key scripts: which lines parse, which events they become and how bad
 * lines are reported. A line is a stamp, an action and its arguments, and events come out in file
 * order. Good scripts go through parse_ok, which turns each event into a string with describe so
 * that whole lists can be compared; bad ones go straight to parse_keyscript for the message and
 * line number. The name table behind find_key is checked on its own for its values, its uniqueness
 * and its cover of the keyboard.
 */
#include "formats/keyscript.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace platform {
namespace {

// "flip.poll kind scan code", so a mismatch shows which event differs.
std::string describe(const ScriptedEvent& e) {
    // Indexed by the value of KeyEvent::Kind, so the order here must match the enumerators: down,
    // up, chr.
    const char* kinds[] = {"down", "up", "chr"};
    return std::to_string(e.at.flip) + "." + std::to_string(e.at.poll) + " " + kinds[static_cast<int>(e.event.kind)] +
           " " + std::to_string(e.event.scan) + " " + std::to_string(e.event.code);
}

// A parse error is recorded here with its line, and the list still comes back. A bad script yields
// no events, so a caller expecting some fails its comparison as well.
std::vector<std::string> parse_ok(std::string_view text) {
    const ParseResult result = parse_keyscript(text);
    EXPECT_EQ(result.error, "") << "line " << result.error_line;
    std::vector<std::string> out;
    for (const ScriptedEvent& e : result.events) out.push_back(describe(e));
    return out;
}

// A name brings a fixed character that no host layout changes: "ro" types 95 here, while the
// window's key map gives that key no character.
TEST(KeyScript, ListedKeysHaveTheirPc98CodesAndCharacters) {
    struct Case {
        std::string_view name;
        int16_t scan;
        int16_t code;
    };
    // clang-format off
    const Case cases[] = {
        {"space", 0x34, 32},  {"return", 0x1C, 13},   {"esc", 0x00, 27},       {"up", 0x3A, 11},
        {"down", 0x3D, 10},   {"kp1", 0x4A, 49},      {"kp2", 0x4B, 50},       {"1", 0x01, 49},
        {"2", 0x02, 50},      {"a", 0x1D, 97},        {"comma", 0x30, 44},     {"period", 0x31, 46},
        {"slash", 0x32, 47},  {"ro", 0x33, 95},       {"xfer", 0x35, kNoChar}, {"rollup", 0x36, kNoChar},
        {"rolldown", 0x37, kNoChar},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<KeyName> key = find_key(c.name);
        // Stops the test on an unknown name, before key is dereferenced below.
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->scan, c.scan);
        EXPECT_EQ(key->code, c.code);
    }
    // Names are matched by case, and an empty name finds nothing.
    EXPECT_FALSE(find_key("Space").has_value());
    EXPECT_FALSE(find_key("").has_value());
}

// A name listed twice would leave find_key able to return only one of the two rows. The bounds are
// those a script may write itself: scan codes 0 to 127 and characters up to 255, with kNoChar (-1)
// for keys that type nothing.
TEST(KeyScript, KeyNamesAreUniqueAndScanCodesInRange) {
    std::set<std::string_view> seen;
    for (const KeyName& key : key_names()) {
        SCOPED_TRACE(key.name);
        EXPECT_TRUE(seen.insert(key.name).second);
        EXPECT_GE(key.scan, 0);
        EXPECT_LT(key.scan, 128);
        EXPECT_GE(key.code, kNoChar);
        EXPECT_LE(key.code, 255);
    }
}

TEST(KeyScript, GoodScriptKeepsFileOrderAndExpandsTaps) {
    // Mixes the spellings that must be accepted: LF and CRLF, tabs, blank lines, comments with or
    // without a space before them, hex in either case and a last line without a line break.
    // Leading zeros stay decimal, so 007.0010 is frame 7, poll 10. The final stamp holds the
    // largest frame and poll allowed; one more of either is refused in the bad lines below.
    const std::string_view script =
        "# hammer Space on the charge screen\r\n"
        "\r\n"
        "0 tap return\r\n"
        "   \t\n"
        "3\tdown\tspace   # held\n"
        "3 char 32\n"
        "3.2 up space\n"
        "3.2 char 0x1b #same stamp is fine\n"
        "3.2 char 0X0D\n"
        "3.2 char 0x1B\n"
        "3.2 down space 0XfF\n"
        "007.0010 tap kp1\n"
        "8 down xfer\n"
        "1000000000000000.1000000000 char 255";
    // A stamp without a poll means poll 0. A tap becomes a down and an up at the same stamp, both
    // with the key's character, and char becomes a chr event whose scan code is -1. Only the down
    // with 0XfF replaces Space's own 32, giving 255.
    EXPECT_EQ(parse_ok(script), (std::vector<std::string>{
                                    "0.0 down 28 13",
                                    "0.0 up 28 13",
                                    "3.0 down 52 32",
                                    "3.0 chr -1 32",
                                    "3.2 up 52 32",
                                    "3.2 chr -1 27",
                                    "3.2 chr -1 13",
                                    "3.2 chr -1 27",
                                    "3.2 down 52 255",
                                    "7.10 down 74 49",
                                    "7.10 up 74 49",
                                    "8.0 down 53 -1",
                                    "1000000000000000.1000000000 chr -1 255",
                                }));
}

// A recording ends with the frame its run ended with; the last frame's
// events (n.k) come before it, and comments may follow.
TEST(KeyScript, TheEndIsTheFrameTheRunEndedWith) {
    // The end is compared by frame alone: "7 end" may follow 7.4, although "5 up space" after 5.3
    // is refused because it means 5.0. The tap gives two events and the release one; the end adds
    // none.
    const ParseResult ended = parse_keyscript("3 tap return\n7.4 up space\n7 end\n# stopped\n\n");
    EXPECT_EQ(ended.error, "");
    EXPECT_EQ(ended.events.size(), 3u);
    EXPECT_EQ(ended.end, std::optional<uint64_t>(7));
    EXPECT_EQ(parse_keyscript("3 tap return\n").end, std::nullopt) << "a script without an end has none";
    std::string line;
    // Appends to the string it is given and writes no line break.
    append_end_line(line, 7);
    EXPECT_EQ(line, "7 end");
}

TEST(KeyScript, DownNamesItsCharacterAndKeysGoByScanCode) {
    // A character after down replaces the key's own, and "none" takes it away. A key given as
    // scan:N has no character unless one is written, even where the board has a key with that
    // code: scan:0 is ESC's code but gives -1, not 27. 0x57 and 87 are the same code in hex and
    // decimal.
    const std::string_view script =
        "1 down caret 61        # a US board types = on that key\n"
        "1 down a none          # a layout that types nothing there\n"
        "2 down ro 0x5f\n"
        "2 down scan:0x57       # no key of the board has this code\n"
        "2 down scan:87 65\n"
        "3 up scan:0x57\n"
        "3 tap scan:0\n"
        "4 down scan:0x7f none\n";
    EXPECT_EQ(parse_ok(script), (std::vector<std::string>{
                                    "1.0 down 12 61",
                                    "1.0 down 29 -1",
                                    "2.0 down 51 95",
                                    "2.0 down 87 -1",
                                    "2.0 down 87 65",
                                    "3.0 up 87 -1",
                                    "3.0 down 0 -1",
                                    "3.0 up 0 -1",
                                    "4.0 down 127 -1",
                                }));
}

TEST(KeyScript, EveryKeyOfTheBoardHasAName) {
    // Groups 0 to 9, the NFER and vf keys, STOP to F10, the shift keys.
    std::vector<int16_t> board;
    // The three runs make 87 + 12 + 5 = 104 codes. The codes between them are not required to have
    // a name; a script can still reach those with scan:N.
    for (int16_t scan = 0x00; scan <= 0x56; ++scan) board.push_back(scan);
    for (int16_t scan = 0x60; scan <= 0x6B; ++scan) board.push_back(scan);
    for (int16_t scan = 0x70; scan <= 0x74; ++scan) board.push_back(scan);
    for (int16_t scan : board) {
        const bool named = std::any_of(key_names().begin(), key_names().end(),
                                       [scan](const KeyName& key) { return key.scan == scan; });
        EXPECT_TRUE(named) << "scan code " << scan;
    }
}

TEST(KeyScript, EmptyAndCommentOnlyScriptsHaveNoEvents) {
    // The third script ends in a comment without a line break, so the end of the text has to close
    // a line too.
    for (std::string_view script : {"", "\n", "# nothing\n\n  # still nothing", "\r\n\r\n"}) {
        SCOPED_TRACE(script);
        EXPECT_TRUE(parse_ok(script).empty());
    }
}

TEST(KeyScript, LongestLineIsAccepted) {
    std::string line = "5 tap space #";
    // Fills the comment with x up to exactly 1024 bytes. The line break is not counted, so CRLF
    // may still follow; a line of 1025 bytes is refused below. The two events are the tap's down
    // and up.
    line.resize(1024, 'x');
    EXPECT_EQ(parse_ok(line + "\r\n").size(), 2u);
}

TEST(KeyScript, BadLinesNameTheProblemAndTheLine) {
    struct Case {
        std::string script;
        int line;
        std::string_view message;
    };
    const std::string good = "1 down space\n";
    const Case cases[] = {
        {good + "2 press space", 2, "unknown action 'press'"},
        {good + "2 Down space", 2, "unknown action 'Down'"},
        {"\n\n# c\n3 tap spcae", 4, "unknown key 'spcae'"},
        {"1 up 0x34", 1, "unknown key '0x34'"},
        {"4", 1, "missing action"},
        {"4 # tap space", 1, "missing action"},
        {"4 tap", 1, "missing key after 'tap'"},
        {"4 char", 1, "missing character code"},
        {"4 tap space space", 1, "extra field 'space'"},
        {"4 char 32 33", 1, "extra field '33'"},
        {"4 char 256", 1, "character code '256' is over 255"},
        {"4 char 0x100", 1, "character code '0x100' is over 255"},
        {"4 char 99999999999999999999", 1, "is over 255"},
        {"4 char -1", 1, "character code '-1' is not a number"},
        {"4 char 3a", 1, "character code '3a' is not a number"},
        {"4 char 0x", 1, "character code '0x' is not a number"},
        {"4 char 0xg1", 1, "character code '0xg1' is not a number"},
        {"four tap space", 1, "stamp 'four' is not a number"},
        {"1e3 tap space", 1, "stamp '1e3' is not a number"},
        {"5. tap space", 1, "malformed stamp '5.'"},
        {".3 tap space", 1, "malformed stamp '.3'"},
        {"5.3.1 tap space", 1, "malformed stamp '5.3.1'"},
        {"5..3 tap space", 1, "malformed stamp '5..3'"},
        {"-1 tap space", 1, "malformed stamp '-1'"},
        {"+1 tap space", 1, "malformed stamp '+1'"},
        {"1000000000000001 tap space", 1, "stamp '1000000000000001' is too large"},
        {"5.1000000000000000000000 tap space", 1, "is too large"},
        {"1.1000000001 tap space", 1, "is too large"},
        {good + "0.9 up space", 2, "stamp '0.9' is before the previous stamp 1.0"},
        {"5.3 up space\n5 up space", 2, "stamp '5' is before the previous stamp 5.3"},
        {"6 tap a\r\n5 tap a\r\n", 2, "before the previous stamp 6.0"},
        {good + std::string(1025, '#'), 2, "line is 1025 bytes long (at most 1024)"},
        {good + std::string("2 tap\0 space", 12), 2, "binary byte 0x00"},
        {good + "2 tap space # \x1b[0m", 2, "binary byte 0x1b"},
        {"2 tap space\x7f", 1, "binary byte 0x7f"},
        // The poll index of n.k.
        {"5.3 up space\n5.2 up space", 2, "stamp '5.2' is before the previous stamp 5.3"},
        {"5.3 up space\n4.9 up space", 2, "stamp '4.9' is before the previous stamp 5.3"},
        {"5.0 up space\n4.1 up space", 2, "stamp '4.1' is before the previous stamp 5.0"},
        {"5.-1 tap space", 1, "malformed stamp '5.-1'"},
        {"5.+2 tap space", 1, "malformed stamp '5.+2'"},
        {"5.k tap space", 1, "stamp '5.k' is not a number"},
        {"5.3. tap space", 1, "malformed stamp '5.3.'"},
        // The character of a down, and keys by scan code.
        {"4 down space 256", 1, "character code '256' is over 255"},
        {"4 down space nothing", 1, "character code 'nothing' is not a number"},
        {"4 down space 32 33", 1, "extra field '33'"},
        {"4 up space 32", 1, "extra field '32'"},
        {"4 tap space 32", 1, "extra field '32'"},
        {"4 down scan:128", 1, "scan code in 'scan:128' is not a number from 0 to 127"},
        {"4 down scan:0x80", 1, "scan code in 'scan:0x80' is not a number from 0 to 127"},
        {"4 up scan:", 1, "scan code in 'scan:' is not a number"},
        {"4 up scan:-1", 1, "scan code in 'scan:-1' is not a number"},
        {"4 up scan:space", 1, "scan code in 'scan:space' is not a number"},
        {"4 up Scan:1", 1, "unknown key 'Scan:1'"},
        // The end: a frame, last, not before the last event's frame.
        {good + "5 end\n6 tap space", 3, "nothing may follow the end at frame 5"},
        {good + "5 end\n5 end", 3, "nothing may follow the end at frame 5"},
        {good + "5.2 end", 2, "the end is a frame, n alone, not '5.2'"},
        {good + "5 end now", 2, "extra field 'now'"},
        {"5.3 up space\n4 end", 2, "stamp '4' is before the previous stamp 5.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ParseResult result = parse_keyscript(c.script);
        EXPECT_EQ(result.error_line, c.line);
        // Looks for the text anywhere in the error, so a case need quote only the part that
        // matters to it.
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
        EXPECT_TRUE(result.events.empty()) << "a bad script yields no events";
    }
}

}  // namespace
}  // namespace platform
