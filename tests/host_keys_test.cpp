#include "hostkeys/host_keys.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "hostkeys/key_holders.hpp"
#include "machine/key_input.hpp"
#include "machine/keyboard.hpp"
#include "machine/keys.hpp"

namespace platform {
namespace {

// A key held by more inputs than the count of its holders goes to (255)
// stays counted at that top, never wrapped round to none: it goes up with
// the 255th release, not before.
TEST(KeyHolders, HoldersPastTheTopOfTheCountStayAtIt) {
    Keyboard keyboard;
    KeyHolders holders;
    KeyInput input(keyboard, Stamp{}, nullptr);
    for (int held = 0; held < 300; ++held) holders.apply({KeyEvent::Kind::down, 0x34, kNoChar}, input);
    for (int released = 1; released < 255; ++released) {
        holders.apply({KeyEvent::Kind::up, 0x34, kNoChar}, input);
        ASSERT_EQ(keyboard.group(kGroup6), kG6Space) << "Space up after " << released << " releases";
    }
    holders.apply({KeyEvent::Kind::up, 0x34, kNoChar}, input);
    EXPECT_EQ(keyboard.group(kGroup6), 0) << "Space still down after 255 releases";
}

// A browser names keys by KeyboardEvent.code; the keys the game reads land
// where the window's SDL scancodes land, with the console's characters.
TEST(HostKeys, BrowserCodesOfTheGamesKeys) {
    struct Case {
        const char* code;
        int16_t scan;
        int16_t layout_char;  // what a US layout types
        int16_t typed;
    };
    const Case cases[] = {
        {"Space", 0x34, ' ', 32},           {"Enter", 0x1C, 13, 13},
        {"NumpadEnter", 0x1C, 13, 13},      {"Escape", 0x00, 27, 27},
        {"ArrowUp", 0x3A, kNoChar, 11},     {"ArrowDown", 0x3D, kNoChar, 10},
        {"Numpad1", 0x4A, kNoChar, '1'},    {"Numpad2", 0x4B, kNoChar, '2'},
        {"Digit1", 0x01, '1', '1'},         {"KeyQ", 0x10, 'q', 'q'},
        {"IntlRo", 0x33, kNoChar, kNoChar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const HostKey* key = find_host_key(c.code);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->scan, c.scan);
        EXPECT_EQ(pc98_scan_of_usage(key->usage), c.scan);
        EXPECT_EQ(console_char(key->usage, c.layout_char), c.typed);
    }
    EXPECT_EQ(find_host_key("MetaLeft"), nullptr);
    EXPECT_EQ(find_host_key(""), nullptr);
    EXPECT_EQ(find_host_key("space"), nullptr) << "codes are case-sensitive";
}

// One row per physical key: a usage or a code twice would make one of them
// unreachable.
TEST(HostKeys, EachUsageAndEachCodeOnce) {
    std::set<uint16_t> usages;
    std::set<std::string> codes;
    for (const HostKey& key : host_keys()) {
        EXPECT_TRUE(usages.insert(key.usage).second) << "usage 0x" << std::hex << key.usage;
        if (!key.code.empty()) {
            EXPECT_TRUE(codes.insert(std::string(key.code)).second) << key.code;
            EXPECT_EQ(find_host_key(key.code), &key);
        }
        EXPECT_GE(key.scan, 0);
        EXPECT_LT(key.scan, 0x80);
    }
    EXPECT_EQ(pc98_scan_of_usage(0x100), kNoScan);
    EXPECT_EQ(pc98_scan_of_usage(0xE3), kNoScan) << "left GUI: no PC-98 key";
}

}  // namespace
}  // namespace platform
