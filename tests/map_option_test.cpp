// --map through the real binary: a name on either side that SDL or the key
// scripts do not know is bad input, from the command line or from a
// settings file. (The window's names: a build without the window has none,
// and says so.)
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "harness.hpp"

namespace {

TEST(MapOption, BadNamesAreOneLineOnStderrAndStatus2) {
    const harness::TempDir dir;
    std::ofstream(dir / "map.conf") << "map = Z=kp1\nmap = Zed=kp2  # typo\n";
    std::ofstream(dir / "pad.conf") << "map = pad:triangle=space\n";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--map", "Zed=kp1"},
         "renda98: --map: unknown host key 'Zed' (SDL's names: Z, 1, Space, Left Shift, Right Alt, Keypad 1 ...)\n"},
        {{"--map", "pad:triangle=space"},
         "renda98: --map: unknown pad button 'triangle' (SDL's names: a b x y back start leftshoulder "
         "rightshoulder dpup dpdown dpleft dpright ...)\n"},
        {{"--map", "Z=kp9x"},
         "renda98: --map: unknown PC-98 key 'kp9x' (a key-script name: kp1, kp2, space, return, esc, up, down "
         "..., or none)\n"},
        {{"--map", "Left Shift=kp1", "--map", "Z=kp1", "--map", "pad:X=kp2", "--map", "Keypad 1=Space"},
         "renda98: --map: unknown PC-98 key 'Space' (a key-script name: kp1, kp2, space, return, esc, up, down "
         "..., or none)\n"},
        {{"--config", dir / "map.conf"},
         "renda98: " + dir / "map.conf" +
             ":2: map: unknown host key 'Zed' (SDL's names: Z, 1, Space, Left Shift, Right Alt, Keypad 1 ...)\n"},
        // A name of any length is cut after eighty characters.
        {{"--map", std::string(120 << 10, 'Q') + "=kp1"},
         "renda98: --map: unknown host key '" + std::string(80, 'Q') +
             "\u2026' (SDL's names: Z, 1, Space, Left Shift, Right Alt, Keypad 1 ...)\n"},
        {{"--map", "pad:" + std::string(120 << 10, 'q') + "=kp1"},
         "renda98: --map: unknown pad button '" + std::string(80, 'q') +
             "\u2026' (SDL's names: a b x y back start leftshoulder rightshoulder dpup dpdown dpleft dpright ...)\n"},
        {{"--config", dir / "pad.conf"},
         "renda98: " + dir / "pad.conf" +
             ":1: map: unknown pad button 'triangle' (SDL's names: a b x y back start leftshoulder rightshoulder dpup "
             "dpdown dpleft dpright ...)\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--trace", dir / "half.txt"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const harness::ProcessRun run = harness::run_game(args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "") << "the game must not start";
        EXPECT_FALSE(std::filesystem::exists(dir / "half.txt")) << "a trace was begun";
    }
}

}  // namespace
