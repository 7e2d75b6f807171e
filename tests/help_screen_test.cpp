#include "backends/window/help_screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "machine/font.hpp"
#include "program/options.hpp"

namespace platform {
namespace {

int text_width(const std::string& sjis) {
    int width = 0;
    for (const auto* s = reinterpret_cast<const unsigned char*>(sjis.c_str()); *s != 0;) {
        const SjisChar c = decode_sjis(s);
        width += c.width;
        s += c.bytes;
    }
    return width;
}

// Every line fits inside the box, which leaves the picture's edges and the
// rows above and below it as they were; the box itself is cleared of the
// picture and holds the text.
TEST(HelpScreen, OverThePictureInABox) {
    const HelpScreen help({});
    ASSERT_FALSE(help.lines().empty());
    for (const std::string& line : help.lines()) EXPECT_LE(text_width(line), 560) << line;
    Page picture;
    std::memset(picture.bits.data(), 0xFF, picture.bits.size());
    Page shown;
    help.draw_over(picture, shown);
    int kept_rows = 0, boxed_rows = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        const bool whole = std::memcmp(shown.row(y), picture.row(y), kRowBytes) == 0;
        kept_rows += whole;
        boxed_rows += !whole;
        EXPECT_EQ(shown.row(y)[0], 0xFF) << "row " << y << ": the picture's left edge is covered";
        EXPECT_EQ(shown.row(y)[kRowBytes - 1], 0xFF) << "row " << y << ": the picture's right edge is covered";
    }
    EXPECT_GT(kept_rows, 0);
    EXPECT_GE(boxed_rows, static_cast<int>(help.lines().size()) * kCellHeight);
    // Inside the box the ink is the text's and the frame's: far less than
    // the picture's.
    long ink = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int b = 4; b < kRowBytes - 4; ++b) ink += __builtin_popcount(shown.row(y)[b]);
    }
    EXPECT_LT(ink, kept_rows * (kRowBytes - 8) * 8 + boxed_rows * (kRowBytes - 8) * 8 / 4);
}

// The bindings a command line's --map options give, as the window gets them.
std::vector<KeyBinding> bindings_of(std::vector<std::string> maps) {
    std::vector<std::string> args{"renda98"};
    for (std::string& map : maps) {
        args.emplace_back("--map");
        args.push_back(std::move(map));
    }
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    const ParsedOptions parsed = parse_options(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(parsed.error, "");
    return parsed.options.bindings;
}

bool shows(const HelpScreen& help, const std::string& text) {
    return std::any_of(help.lines().begin(), help.lines().end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The keys the help names are the player's: the board's own, as --map (and
// the settings file, whose maps come the same way) changed them; a key
// silenced or moved to another is no longer named for its own.
TEST(HelpScreen, NamesThePlayersKeys) {
    struct Case {
        std::vector<std::string> maps;
        std::vector<std::string> shown, not_shown;
    };
    const Case cases[] = {
        {{},
         {"  Space: Space", "Return: Return, Keypad Enter", "keypad 1: Keypad 1", "keypad 2: Keypad 2", "cursor up: Up",
          "cursor down: Down", "ESC: Escape", "No keypad? Play with --map Z=kp1 --map X=kp2"},
         {}},
        {{"Z=kp1", "X=kp2"}, {"keypad 1: Z, Keypad 1", "keypad 2: X, Keypad 2", "  Space: Space"}, {"No keypad?"}},
        {{"Space=none", "Keypad 1=none", "Left Shift=space"},
         {"  Space: Left Shift ", "keypad 1: (no key)", "keypad 2: Keypad 2"},
         {"Space: Space"}},
        {{"Return=esc", "Z=kp1", "Z=none"},
         {"Return: Keypad Enter", "ESC: Return, Escape", "keypad 1: Keypad 1", "No keypad?"},
         {"keypad 1: Z"}},
    };
    for (const Case& c : cases) {
        const HelpScreen help(bindings_of(c.maps));
        std::string all;
        for (const std::string& line : help.lines()) all += line + "\n";
        for (const std::string& text : c.shown) EXPECT_TRUE(shows(help, text)) << text << " in\n" << all;
        for (const std::string& text : c.not_shown) EXPECT_FALSE(shows(help, text)) << text << " in\n" << all;
        for (const std::string& line : help.lines()) EXPECT_LE(text_width(line), 560) << line;
    }
}

}  // namespace
}  // namespace platform
