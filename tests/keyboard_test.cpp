/*
 * Tests the emulated keyboard, which turns one stream of key events into two views: a map with a
 * bit for each scan code below 128, and a queue of typed characters. The tests apply events to a
 * fresh Keyboard and read back one view or both, to show that holding, releasing and reading
 * affect only what they should. Comparing the whole map, where a test does so, reveals stray bits
 * as well as missing ones.
 */
#include "machine/keyboard.hpp"

#include <gtest/gtest.h>

#include "machine/keys.hpp"

namespace platform {
namespace {

// Without a code the key types nothing, so a test can work on the map alone.
KeyEvent down(int16_t scan, int16_t code = kNoChar) { return {KeyEvent::Kind::down, scan, code}; }
KeyEvent up(int16_t scan, int16_t code = kNoChar) { return {KeyEvent::Kind::up, scan, code}; }
// Carries no scan code, so it can reach only the character queue.
KeyEvent chr(int16_t code) { return {KeyEvent::Kind::chr, kNoScan, code}; }

std::array<uint8_t, Keyboard::kGroups> key_map(const Keyboard& kb) {
    std::array<uint8_t, Keyboard::kGroups> groups{};
    for (int g = 0; g < Keyboard::kGroups; ++g) groups[g] = kb.group(g);
    return groups;
}

TEST(Keyboard, OneDownFeedsBothViews) {
    Keyboard kb;
    kb.apply(down(0x34, 32));
    EXPECT_TRUE(kb.is_down(0x34));
    EXPECT_EQ(kb.group(kGroup6), kG6Space);
    ASSERT_EQ(kb.buffered(), 1);
    EXPECT_EQ(kb.take_char(), 32);
    EXPECT_FALSE(kb.has_char());
    EXPECT_TRUE(kb.is_down(0x34)) << "reading the character leaves the key held";
}

// The charge screen reads these bits through pc98key(4, group).
TEST(Keyboard, GameKeysLandOnTheirGroupBits) {
    struct Case {
        int16_t scan;
        int group;
        uint8_t mask;
    };
    const Case cases[] = {
        {0x34, kGroup6, kG6Space},
        {0x4A, kGroup9, kG9Keypad1},
        {0x4B, kGroup9, kG9Keypad2},
        {0x1C, kGroup3, kG3Return},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scan);
        Keyboard kb;
        kb.apply(down(c.scan));
        std::array<uint8_t, Keyboard::kGroups> expected{};
        // The other groups stay zero in the expected map, so a key that also set a bit elsewhere
        // would fail.
        expected[c.group] = c.mask;
        EXPECT_EQ(key_map(kb), expected);
    }
}

TEST(Keyboard, EveryScanCodeIsBitSMod8OfGroupSDiv8) {
    for (int16_t scan = 0; scan < 128; ++scan) {
        SCOPED_TRACE(scan);
        Keyboard kb;
        kb.apply(down(scan));
        std::array<uint8_t, Keyboard::kGroups> expected{};
        // Scan code 0x34 is 52: 52 / 8 is group 6 and 52 % 8 is bit 4, mask 0x10.
        expected[scan / 8] = static_cast<uint8_t>(1u << (scan % 8));
        EXPECT_EQ(key_map(kb), expected);
        EXPECT_TRUE(kb.is_down(scan));
        kb.apply(up(scan));
        EXPECT_EQ(key_map(kb), (std::array<uint8_t, Keyboard::kGroups>{}));
    }
}

TEST(Keyboard, UpClearsOnlyItsOwnBit) {
    Keyboard kb;
    kb.apply(down(0x4A));
    kb.apply(down(0x4B));
    kb.apply(up(0x4A));
    EXPECT_EQ(kb.group(kGroup9), kG9Keypad2);
}

TEST(Keyboard, BufferHoldsSixteenAndDropsTheRest) {
    Keyboard kb;
    // Types 'a' to 't'. The first sixteen, 'a' to 'p', are kept, and 'q' to 't' are lost because a
    // full buffer refuses the newest.
    for (int16_t c = 'a'; c < 'a' + 20; ++c) kb.apply(chr(c));
    EXPECT_EQ(kb.buffered(), Keyboard::kBufferSize);
    for (int16_t c = 'a'; c < 'a' + Keyboard::kBufferSize; ++c) EXPECT_EQ(kb.take_char(), c);
    EXPECT_FALSE(kb.has_char());
    // Taking from an empty buffer gives 0 instead of waiting.
    EXPECT_EQ(kb.take_char(), 0);
}

TEST(Keyboard, BufferKeepsOrderAcrossTheWrap) {
    Keyboard kb;
    // Ten characters in and out leave the buffer empty but its start moved on, so the next sixteen
    // have to run over the end. Of 'A' to 'Q', only 'Q' finds no room.
    for (int i = 0; i < 10; ++i) kb.apply(chr('x'));
    for (int i = 0; i < 10; ++i) kb.take_char();
    for (int16_t c = 'A'; c < 'A' + 17; ++c) kb.apply(chr(c));
    EXPECT_EQ(kb.buffered(), Keyboard::kBufferSize);
    for (int16_t c = 'A'; c < 'A' + Keyboard::kBufferSize; ++c) EXPECT_EQ(kb.take_char(), c);
    EXPECT_EQ(kb.take_char(), 0);
}

TEST(Keyboard, HeldKeyRepeatsItsCharacter) {
    Keyboard kb;
    // Repeated downs with no up between them type again each time, while the bit simply stays set.
    for (int i = 0; i < 3; ++i) kb.apply(down(0x34, 32));
    EXPECT_EQ(kb.buffered(), 3);
    EXPECT_EQ(kb.group(kGroup6), kG6Space);
    kb.apply(up(0x34, 32));
    EXPECT_EQ(kb.group(kGroup6), 0);
    EXPECT_EQ(kb.buffered(), 3) << "releasing types nothing and takes nothing";
}

TEST(Keyboard, TapBetweenSamplesLeavesOnlyTheCharacter) {
    Keyboard kb;
    kb.apply(down(0x1C, 13));
    kb.apply(up(0x1C, 13));
    // The map shows only the present state, so a press that ended before the look is gone from it;
    // the queue still has its character.
    EXPECT_EQ(kb.group(kGroup3), 0);
    EXPECT_FALSE(kb.is_down(0x1C));
    EXPECT_EQ(kb.take_char(), 13);
}

TEST(Keyboard, CharEventTouchesNoKeyAndSilentKeyTypesNothing) {
    Keyboard kb;
    kb.apply(chr(27));
    EXPECT_EQ(key_map(kb), (std::array<uint8_t, Keyboard::kGroups>{}));
    EXPECT_EQ(kb.buffered(), 1);
    kb.apply(down(0x35));  // XFER types no character
    // Scan code 0x35 is 53, which is group 6, bit 5: mask 0x20.
    EXPECT_EQ(kb.group(kGroup6), 0x20);
    EXPECT_EQ(kb.buffered(), 1);
}

TEST(Keyboard, ReleaseAllKeepsTheBuffer) {
    Keyboard kb;
    kb.apply(down(0x34, 32));
    kb.apply(down(0x4A, 49));
    // Scan code 0 is a real key, bit 0 of group 0, and must be released like the others.
    kb.apply(down(0x00, 27));
    kb.release_all();
    EXPECT_EQ(key_map(kb), (std::array<uint8_t, Keyboard::kGroups>{}));
    EXPECT_EQ(kb.take_char(), 32);
    EXPECT_EQ(kb.take_char(), 49);
    EXPECT_EQ(kb.take_char(), 27);
}

TEST(Keyboard, OutOfRangeScansAndGroupsAreHarmless) {
    Keyboard kb;
    // Includes both ends of int16_t and 128, the first value past the last scan code.
    for (int16_t scan : {int16_t{-32768}, int16_t{-2}, kNoScan, int16_t{128}, int16_t{255}, int16_t{32767}}) {
        SCOPED_TRACE(scan);
        kb.apply(down(scan, 'k'));
        EXPECT_FALSE(kb.is_down(scan));
        kb.apply(up(scan));
    }
    EXPECT_EQ(key_map(kb), (std::array<uint8_t, Keyboard::kGroups>{}));
    // Each of the six downs typed its 'k'; the ups carried no character.
    EXPECT_EQ(kb.buffered(), 6) << "the character of a key with no scan code still arrives";
    for (int g : {-1, 16, 1000}) EXPECT_EQ(kb.group(g), 0);
}

TEST(Keyboard, CodesOutsideAByteAreNotCharacters) {
    Keyboard kb;
    kb.apply(chr(256));
    kb.apply(chr(-7));
    kb.apply(chr(kNoChar));
    EXPECT_FALSE(kb.has_char());
    kb.apply(chr(255));
    kb.apply(chr(0));
    // The count is checked because 0 is a valid character here and also what take_char gives when
    // the buffer is empty.
    EXPECT_EQ(kb.buffered(), 2);
    EXPECT_EQ(kb.take_char(), 255);
}

}  // namespace
}  // namespace platform
