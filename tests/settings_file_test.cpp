// The player's settings file: its lines through the same option table as the
// command line, which overrides them; where it is looked for; and that a
// headless run never reads it unless told to.
#include "program/settings_file.hpp"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "harness.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for the scope, then puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

ParsedOptions parse(std::vector<std::string> args) {
    args.insert(args.begin(), "renda98");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return parse_options_and_settings(static_cast<int>(argv.size()), argv.data());
}

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(SettingsFile, EachLineSetsItsOptionAndTheCommandLineOverrides) {
    Options options;
    const std::string error = apply_settings(
        "# a laptop\n"
        "  scale = 3   # three\n"
        "fullscreen = yes\n"
        "aspect=4:3\r\n"
        "\n"
        "fps = 56.42\n"
        "stats = yes\n"
        "stats = no\n"
        "run-ahead = 2\n"
        "map = Z=kp1\n"
        "map = Left Shift = kp2\n"
        "map = pad:x=none",
        options);
    ASSERT_EQ(error, "");
    EXPECT_EQ(options.scale, 3);
    EXPECT_TRUE(options.fullscreen);
    EXPECT_TRUE(options.aspect_4_3);
    EXPECT_DOUBLE_EQ(options.fps, 56.42);
    EXPECT_FALSE(options.stats) << "the later line wins";
    EXPECT_EQ(options.run_ahead, 2);
    ASSERT_EQ(options.bindings.size(), 3u);
    EXPECT_EQ(options.bindings[0].from.id, SDL_SCANCODE_Z);
    EXPECT_EQ(options.bindings[0].to.scan, 0x4A);
    EXPECT_EQ(options.bindings[1].from.id, SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(options.bindings[1].to.scan, 0x4B);
    EXPECT_EQ(options.bindings[2].from.kind, HostInput::Kind::pad_button);
    EXPECT_EQ(options.bindings[2].to.scan, kNoScan);

    // The command line comes after the file: its value stands, and its
    // bindings are the later ones, which win.
    std::string a0 = "renda98", a1 = "--scale", a2 = "2", a3 = "--map", a4 = "Z=space";
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data()};
    const ParsedOptions parsed = parse_options(5, argv, options);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.scale, 2);
    EXPECT_TRUE(parsed.options.aspect_4_3);
    ASSERT_EQ(parsed.options.bindings.size(), 4u);
    EXPECT_EQ(parsed.options.bindings[3].from.id, SDL_SCANCODE_Z);
    EXPECT_EQ(parsed.options.bindings[3].to.scan, 0x34);
}

// The first bad line stops the file, named by its number.
TEST(SettingsFile, FirstBadLineIsNamedByItsNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"scale = 2\nscale = 17\nsclae = 1\n", "2: scale wants a whole number from 1 to 16, not '17'"},
        {"# comment\r\nkeys = demo.keys\r\n", "2: keys is for the command line only"},
        {"headless = yes\n", "1: headless is for the command line only"},
        {"--scale = 2\n", "1: unknown option '--scale'"},
        {" = 2\n", "1: unknown option ''"},
        {"map = Z=kp1#2\n", "1: map: unknown PC-98 key 'kp1#2'"},  // a # after no blank is no comment
        {"stats = 1\n", "1: stats wants yes or no, not '1'"},
        {"run-ahead = 5\n", "1: run-ahead wants a whole number from 1 to 4, not '5'"},
        {"aspect\n", "1: expected 'option = value', not 'aspect'"},
    };
    for (const Case& c : cases) {
        Options options;
        EXPECT_EQ(apply_settings(c.text, options).substr(0, std::string(c.error).size()), c.error) << c.text;
    }
}

// A value is echoed as it is, NUL bytes and all, and cut short when long.
TEST(SettingsFile, MessagesShowTheWholeValueUpToEightyCharacters) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string ellipsis = "\u2026";
    const Case cases[] = {
        {std::string("scale = 2\0\n", 12), "1: scale wants a whole number from 1 to 16, not '2\\x00'"},
        {std::string("fullscreen = no\0yes\n", 20), "1: fullscreen wants yes or no, not 'no\\x00yes'"},
        {"scale = " + std::string(10 << 20, '7') + "\n",
         "1: scale wants a whole number from 1 to 16, not '" + std::string(80, '7') + ellipsis + "'"},
        {"scale = " + std::string(80, '7') + "\n",
         "1: scale wants a whole number from 1 to 16, not '" + std::string(80, '7') + "'"},
        // Eighty characters, not bytes; a stray byte counts as one.
        {"aspect = " + repeated("\u00e9", 81),
         "1: aspect wants 4:3 or 1:1, not '" + repeated("\u00e9", 80) + ellipsis + "'"},
        {"aspect = " + std::string(100, '\xff'),
         "1: aspect wants 4:3 or 1:1, not '" + repeated("\\xff", 80) + ellipsis + "'"},
        {"fps" + std::string(200, 'f') + "\n",
         "1: expected 'option = value', not 'fps" + std::string(77, 'f') + ellipsis + "'"},
        // The names of a mapping as well.
        {"map = " + std::string(10 << 20, 'Q') + "=kp1\n",
         "1: map: unknown host key '" + std::string(80, 'Q') + ellipsis +
             "' (SDL's names: Z, 1, Space, Left Shift, Right Alt, Keypad 1 ...)"},
    };
    for (const Case& c : cases) {
        Options options;
        EXPECT_EQ(apply_settings(c.text, options), c.error);
    }
}

// As some editors save a file: a byte-order mark first.
TEST(SettingsFile, MayBeginWithAByteOrderMark) {
    Options options;
    EXPECT_EQ(apply_settings("\xEF\xBB\xBFscale = 3\nfullscreen = yes\n", options), "");
    EXPECT_EQ(options.scale, 3);
    EXPECT_TRUE(options.fullscreen);
    // Anywhere else it is a byte of the line, and shown.
    EXPECT_EQ(apply_settings("scale = 3\n\xEF\xBB\xBFscale = 2\n", options),
              "2: unknown option '\\xef\\xbb\\xbfscale'");
}

// What the file turns on, --no-NAME turns off again for one run.
TEST(SettingsFile, FlagsItSetsAreTurnedOffOnTheCommandLine) {
    harness::TempDir dir;
    write_file(dir.path() / "on.conf", "fullscreen = yes\nstats = yes\n");
    struct Case {
        std::vector<std::string> args;
        bool fullscreen, stats;
        std::string error;
    };
    const Case cases[] = {
        {{}, true, true, ""},
        {{"--no-fullscreen"}, false, true, ""},
        {{"--no-stats"}, true, false, ""},
        {{"--no-fullscreen", "--no-stats"}, false, false, ""},
        {{"--no-stats", "--stats"}, true, true, ""},
        {{"--no-scale"}, true, true, "unknown option '--no-scale' (see --help)"},
        {{"--no-headless"}, true, true, "unknown option '--no-headless' (see --help)"},
        {{"--no-stats=yes"}, true, true, "--no-stats takes no value"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--config", dir / "on.conf"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ParsedOptions parsed = parse(args);
        EXPECT_EQ(parsed.error, c.error) << testing::PrintToString(c.args);
        if (!c.error.empty()) continue;
        EXPECT_EQ(parsed.options.fullscreen, c.fullscreen) << testing::PrintToString(c.args);
        EXPECT_EQ(parsed.options.stats, c.stats) << testing::PrintToString(c.args);
    }
    const harness::ProcessRun help = harness::run_game({"--help"});
    EXPECT_NE(help.out.find("\n  --no-fullscreen "), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("\n  --no-stats "), std::string::npos) << help.out;
}

// A played or watched game goes on until it is closed; a headless run, with
// nobody to close it, stops after a million frames; --frames is the limit
// whenever it is given.
TEST(SettingsFile, OnlyFramesLimitsAGameInAWindow) {
    struct Case {
        std::vector<std::string> args;
        uint64_t limit;
    };
    const Case cases[] = {
        {{"--no-config"}, UINT64_MAX},
        {{"--no-config", "--keys", "demo.keys"}, UINT64_MAX},
        {{"--no-config", "--frames", "500"}, 500},
        {{"--headless"}, 1'000'000},
        {{"--headless", "--frames", "2000000"}, 2'000'000},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = parse(c.args);
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(frame_limit(parsed.options), c.limit) << testing::PrintToString(c.args);
    }
}

// The player's own file is only read when it is a regular file: a named
// pipe there would keep the game from ever starting.
TEST(SettingsFile, OwnFileThatIsAPipeIsRefusedAtOnce) {
    harness::TempDir dir;
    fs::create_directories(dir.path() / "renda98");
    ASSERT_EQ(mkfifo((dir / "renda98/renda98.conf").c_str(), 0600), 0);
    const ScopedEnv xdg("XDG_CONFIG_HOME", dir.path().c_str());
    const harness::ProcessRun window = harness::run_game({});
    EXPECT_EQ(window.status, 2);
    EXPECT_EQ(window.err,
              "renda98: cannot read settings file '" + dir / "renda98/renda98.conf" + "': it is not a regular file\n");
}

TEST(SettingsFile, ThePlayersOwnFileIsReadForTheWindowOnly) {
    harness::TempDir dir;
    write_file(dir.path() / "xdg/renda98/renda98.conf", "scale = 5\n");
    write_file(dir.path() / "home/.config/renda98/renda98.conf", "scale = 6\n");
    write_file(dir.path() / "other.conf", "scale = 7\n");
    const ScopedEnv xdg("XDG_CONFIG_HOME", (dir / "xdg").c_str());
    const ScopedEnv home("HOME", (dir / "home").c_str());
    struct Case {
        std::vector<std::string> args;
        int scale;
    };
    const Case cases[] = {
        {{}, 5},
        {{"--scale", "3"}, 3},
        {{"--no-config"}, 0},
        {{"--headless"}, 0},
        {{"--headless", "--config", dir / "other.conf"}, 7},
        {{"--config", dir / "other.conf"}, 7},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = parse(c.args);
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.options.scale, c.scale) << testing::PrintToString(c.args);
    }
    EXPECT_EQ(default_settings_path(), dir / "xdg/renda98/renda98.conf");
    {
        // Without XDG_CONFIG_HOME, or with a relative one: under HOME.
        const ScopedEnv unset("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(parse({}).options.scale, 6);
        const ScopedEnv relative("XDG_CONFIG_HOME", "xdg");
        EXPECT_EQ(parse({}).options.scale, 6);
    }
    {
        // No file there: the defaults, no word.
        const ScopedEnv empty("XDG_CONFIG_HOME", (dir / "empty").c_str());
        const ParsedOptions parsed = parse({});
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.options.scale, 0);
    }
}

// A bad line in the player's own file stops the game before any window
// opens; a headless run does not read the file at all.
TEST(SettingsFile, BadOwnFileStopsTheGameButNotAHeadlessRun) {
    harness::TempDir dir;
    write_file(dir.path() / "renda98/renda98.conf", "map = Z=kp1\nfps = fast\n");
    const ScopedEnv xdg("XDG_CONFIG_HOME", dir.path().c_str());
    const harness::ProcessRun window = harness::run_game({});
    EXPECT_EQ(window.status, 2);
    EXPECT_EQ(window.err,
              "renda98: " + dir / "renda98/renda98.conf" + ":2: fps wants a number from 1 to 1000, not 'fast'\n");
    EXPECT_EQ(window.out, "");
    const harness::ProcessRun headless = harness::run_game({"--headless", "--frames", "3"});
    EXPECT_EQ(headless.status, 0) << headless.err;
    EXPECT_EQ(headless.err, "");
}

}  // namespace
}  // namespace platform
