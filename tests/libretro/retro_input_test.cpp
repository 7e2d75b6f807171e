// The frontend's keys and pad as the PC-98 keyboard: libretro's key codes
// through the PC key table to the PC-98 key at the same place, and the
// events a press, the frontend's auto-repeat, a release and a pad button
// make.
#include <gtest/gtest.h>

#include <vector>

#include "backends/libretro/retro_input.hpp"
#include "backends/libretro/retro_keys.hpp"
#include "hostkeys/host_keys.hpp"

namespace {

using platform::KeyEvent;
using platform::kNoChar;
using platform::kNoScan;
using Kind = KeyEvent::Kind;

// Each row goes through the two lookups and host_key_event without a RetroInput, so a failure here
// lies in the key tables or that function, not in the tracking of held keys.
TEST(RetroKeys, EachKeyIsThePc98KeyAtItsPlace) {
    struct Case {
        unsigned keycode;
        int16_t scan;
        int16_t typed;  // the character a press types
    };
    // Scan and character are both needed to tell keys apart. Left and Backspace both type 8 but
    // sit at 0x3B and 0x0E, and the two '1' keys differ as 0x01 and 0x4A, while Return and keypad
    // Enter share both values.
    const Case cases[] = {
        {RETROK_SPACE, 0x34, 32},
        {RETROK_RETURN, 0x1C, 13},
        {RETROK_KP_ENTER, 0x1C, 13},
        {RETROK_ESCAPE, 0x00, 27},
        {RETROK_UP, 0x3A, 11},
        {RETROK_DOWN, 0x3D, 10},
        {RETROK_LEFT, 0x3B, 8},
        {RETROK_RIGHT, 0x3C, 12},
        {RETROK_KP1, 0x4A, '1'},
        {RETROK_KP2, 0x4B, '2'},
        {RETROK_KP0, 0x4E, '0'},
        {RETROK_KP9, 0x44, '9'},
        {RETROK_KP_PERIOD, 0x50, '.'},
        {RETROK_KP_MINUS, 0x40, '-'},
        {RETROK_1, 0x01, '1'},
        {RETROK_0, 0x0A, '0'},
        {RETROK_a, 0x1D, 'a'},
        {RETROK_z, 0x29, 'z'},
        {RETROK_COMMA, 0x30, ','},
        {RETROK_PERIOD, 0x31, '.'},
        {RETROK_SLASH, 0x32, '/'},
        {RETROK_LEFTBRACKET, 0x1A, '['},
        {RETROK_BACKSLASH, 0x28, '\\'},
        {RETROK_BACKSPACE, 0x0E, 8},
        {RETROK_TAB, 0x0F, 9},
        {RETROK_PAGEUP, 0x36, kNoChar},
        {RETROK_PAGEDOWN, 0x37, kNoChar},
        {RETROK_RALT, 0x35, kNoChar},
        {RETROK_F1, 0x62, kNoChar},
        {RETROK_F10, 0x6B, kNoChar},
        {RETROK_LSHIFT, 0x70, kNoChar},
        {RETROK_RCTRL, 0x74, kNoChar},
        {RETROK_PAUSE, 0x60, kNoChar},
        // The PC-98 has no key where a US board has its backquote: it types
        // its character and senses nothing.
        {RETROK_BACKQUOTE, kNoScan, '`'},
    };
    for (const Case& c : cases) {
        // Names the key code in a failure message, since the checks below carry on to the next row
        // after a mismatch.
        SCOPED_TRACE(c.keycode);
        const KeyEvent down =
            platform::host_key_event(platform::usage_of_retro_key(c.keycode), platform::HostKeyAction::press,
                                     platform::layout_char_of_retro_key(c.keycode));
        EXPECT_EQ(down.scan, c.scan);
        EXPECT_EQ(down.code, c.typed);
    }
    // Codes that stand for no key must give usage 0, including 100000, which lies far past the end
    // of libretro's key codes.
    EXPECT_EQ(platform::usage_of_retro_key(RETROK_UNKNOWN), 0);
    EXPECT_EQ(platform::usage_of_retro_key(RETROK_LAST), 0);
    EXPECT_EQ(platform::usage_of_retro_key(100000), 0);
}

// One call from the frontend and exactly the events it must cause; an empty list means the step
// has to stay silent.
struct Step {
    enum class From : uint8_t { key, pad } from;
    bool down;
    // For a pad step this is also the bit number in the 16-bit mask below, so it must stay under
    // 16.
    unsigned id;  // a key code, or a RetroPad button
    // Read for key steps only; 0 means that no character came with the key.
    uint32_t character;
    std::vector<KeyEvent> events;  // what the keyboard is to take in
};

// The steps of a case share one RetroInput, because what a step yields depends on which keys and
// buttons earlier steps left down.
TEST(RetroInput, PressesRepeatsReleasesAndThePad) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    using From = Step::From;
    // In the case of Return with Start, both hold scan 0x1C. Return's press gives the down event
    // and Start adds none; Return's release is silent because Start still holds the key, and only
    // Start's release gives the up event.
    const Case cases[] = {
        {"a press and its release",
         {{From::key, true, RETROK_SPACE, ' ', {{Kind::down, 0x34, 32}}},
          {From::key, false, RETROK_SPACE, 0, {{Kind::up, 0x34, kNoChar}}}}},
        {"the frontend's auto-repeat types the character again",
         {{From::key, true, RETROK_SPACE, ' ', {{Kind::down, 0x34, 32}}},
          {From::key, true, RETROK_SPACE, ' ', {{Kind::chr, kNoScan, 32}}},
          {From::key, false, RETROK_SPACE, 0, {{Kind::up, 0x34, kNoChar}}}}},
        {"a release of a key never pressed", {{From::key, false, RETROK_RETURN, 0, {}}}},
        {"a character without a key", {{From::key, true, RETROK_UNKNOWN, 13, {{Kind::chr, kNoScan, 13}}}}},
        {"a character of the last byte", {{From::key, true, RETROK_UNKNOWN, 0xFF, {{Kind::chr, kNoScan, 0xFF}}}}},
        {"the first character beyond one byte", {{From::key, true, RETROK_UNKNOWN, 0x100, {}}}},
        {"a character beyond one byte", {{From::key, true, RETROK_UNKNOWN, 0x3042, {}}}},
        {"a key the table lacks, typing nothing", {{From::key, true, 319 /* RETROK_MENU */, 0, {}}}},
        {"a pad button",
         {{From::pad, true, RETRO_DEVICE_ID_JOYPAD_L, 0, {{Kind::down, 0x4A, '1'}}},
          {From::pad, false, RETRO_DEVICE_ID_JOYPAD_L, 0, {{Kind::up, 0x4A, kNoChar}}}}},
        {"Return on the keyboard and Start: one press, up with the last",
         {{From::key, true, RETROK_RETURN, 13, {{Kind::down, 0x1C, 13}}},
          {From::pad, true, RETRO_DEVICE_ID_JOYPAD_START, 0, {}},
          {From::key, false, RETROK_RETURN, 0, {}},
          {From::pad, false, RETRO_DEVICE_ID_JOYPAD_START, 0, {{Kind::up, 0x1C, kNoChar}}}}},
        {"East and Start, both Return",
         {{From::pad, true, RETRO_DEVICE_ID_JOYPAD_A, 0, {{Kind::down, 0x1C, 13}}},
          {From::pad, true, RETRO_DEVICE_ID_JOYPAD_START, 0, {}},
          {From::pad, false, RETRO_DEVICE_ID_JOYPAD_A, 0, {}},
          {From::pad, false, RETRO_DEVICE_ID_JOYPAD_START, 0, {{Kind::up, 0x1C, kNoChar}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that a key left down by one cannot alter the next.
        platform::RetroInput input;
        uint16_t pad = 0;
        for (const Step& s : c.steps) {
            // Drops the events of the step before but must keep the held keys, or the release of
            // Space in the first case would give no up event.
            input.clear();
            if (s.from == From::key) {
                input.key(s.down, s.id, s.character);
            } else {
                // Sets or clears one button and leaves the others. For East (8) and Start (3) the
                // mask runs 0x100, 0x108, 0x008, 0.
                pad = s.down ? pad | (1u << s.id) : pad & ~(1u << s.id);
            }
            // Polled after key steps too, with the mask unchanged, so a button that stays down
            // must not make its events again.
            input.poll_pad([pad](unsigned id) { return (pad >> id) & 1; });
            const auto got = input.events();
            // Has to be an ASSERT: the loop indexes the expected events by the size of the actual
            // ones, and would run past their end if it went on after a mismatch.
            ASSERT_EQ(got.size(), s.events.size());
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].kind, s.events[i].kind);
                EXPECT_EQ(got[i].scan, s.events[i].scan);
                EXPECT_EQ(got[i].code, s.events[i].code);
            }
        }
    }
}

}  // namespace
