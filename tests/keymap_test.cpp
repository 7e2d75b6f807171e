/*
 * Pins how SDL key events and pad buttons become PC-98 scan codes and characters, first through
 * the fixed key table and then through the bindings of an InputMap. The tests build SDL events by
 * hand with host_key, turn them into KeyEvents and, where the effect matters, apply those to a
 * Keyboard. A Keyboard has two views that are checked apart: the group bits of the keys held down
 * and the buffer of characters typed. The last tests cover the pad's default keys and the names by
 * which bindings refer to host inputs.
 */
#include "backends/window/keymap.hpp"
#include "backends/window/remap.hpp"
#include "hostkeys/input_names.hpp"

#include <gtest/gtest.h>

#include <map>

#include "machine/keyboard.hpp"
#include "machine/keys.hpp"

namespace platform {
namespace {

// One host key with the two results expected of it. The scan code must follow from the scancode
// alone, while the character may depend on the keycode as well.
struct KeyCase {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode keycode;  // as a US layout reports it
    int16_t scan;
    int16_t code;
};

// The keys the game reads, the keys of the group it compares whole, and the
// ones a PC keyboard lays out differently.
const KeyCase kKeys[] = {
    {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0x34, 32},
    {"return", SDL_SCANCODE_RETURN, SDLK_RETURN, 0x1C, 13},
    {"keypad enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0x1C, 13},
    {"escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0x00, 27},
    {"cursor up", SDL_SCANCODE_UP, SDLK_UP, 0x3A, 11},
    {"cursor down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0x3D, 10},
    {"keypad 1", SDL_SCANCODE_KP_1, SDLK_KP_1, 0x4A, '1'},
    {"keypad 2", SDL_SCANCODE_KP_2, SDLK_KP_2, 0x4B, '2'},
    {"main-row 1", SDL_SCANCODE_1, SDLK_1, 0x01, '1'},
    {"main-row 2", SDL_SCANCODE_2, SDLK_2, 0x02, '2'},
    {"main-row 0", SDL_SCANCODE_0, SDLK_0, 0x0A, '0'},
    {"keypad 0", SDL_SCANCODE_KP_0, SDLK_KP_0, 0x4E, '0'},
    {"keypad 9", SDL_SCANCODE_KP_9, SDLK_KP_9, 0x44, '9'},
    {"keypad period", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0x50, '.'},
    {"a", SDL_SCANCODE_A, SDLK_a, 0x1D, 'a'},
    {"q", SDL_SCANCODE_Q, SDLK_q, 0x10, 'q'},
    {"m", SDL_SCANCODE_M, SDLK_m, 0x2F, 'm'},
    {"l", SDL_SCANCODE_L, SDLK_l, 0x25, 'l'},
    {"comma", SDL_SCANCODE_COMMA, SDLK_COMMA, 0x30, ','},
    {"period", SDL_SCANCODE_PERIOD, SDLK_PERIOD, 0x31, '.'},
    {"slash", SDL_SCANCODE_SLASH, SDLK_SLASH, 0x32, '/'},
    {"ro", SDL_SCANCODE_INTERNATIONAL1, SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_INTERNATIONAL1), 0x33, kNoChar},
    {"henkan", SDL_SCANCODE_INTERNATIONAL4, SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_INTERNATIONAL4), 0x35, kNoChar},
    {"page up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0x36, kNoChar},
    {"page down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0x37, kNoChar},
    {"backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0x0E, 8},
    {"tab", SDL_SCANCODE_TAB, SDLK_TAB, 0x0F, 9},
    {"f1", SDL_SCANCODE_F1, SDLK_F1, 0x62, kNoChar},
    {"left shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0x70, kNoChar},
    {"left alt", SDL_SCANCODE_LALT, SDLK_LALT, 0x73, kNoChar},
    {"right alt", SDL_SCANCODE_RALT, SDLK_RALT, 0x35, kNoChar},  // XFER
    // No PC-98 key stands there.
    {"f13", SDL_SCANCODE_F13, SDLK_F13, kNoScan, kNoChar},
    {"application", SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, kNoScan, kNoChar},
};

// The two lookups are checked apart because neither can stand in for the other: main-row 1 and
// keypad 1 both type '1' but have scan codes 0x01 and 0x4A, and the shift key has a scan code but
// no character.
TEST(Keymap, EachKeyHasItsPc98ScanCodeAndCharacter) {
    for (const KeyCase& k : kKeys) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(pc98_scan(k.scancode), k.scan);
        EXPECT_EQ(key_char(k.scancode, k.keycode), k.code);
    }
}

// What the charge screen senses: a PC key lands on the group bit it tests.
TEST(Keymap, HammeredKeysLandOnTheBitsTheChargeScreenSenses) {
    struct Sensed {
        SDL_Scancode scancode;
        int group;
        uint16_t mask;
    };
    // Eight scan codes make up a group, the low three bits choosing the bit: 0x34 is 6 * 8 + 4, so
    // Space is bit 4 of group 6, and 0x4A is 9 * 8 + 2, so keypad 1 is bit 2 of group 9. Both
    // Enter keys share 0x1C and so one bit.
    const Sensed sensed[] = {
        {SDL_SCANCODE_SPACE, kGroup6, kG6Space},     {SDL_SCANCODE_KP_1, kGroup9, kG9Keypad1},
        {SDL_SCANCODE_KP_2, kGroup9, kG9Keypad2},    {SDL_SCANCODE_RETURN, kGroup3, kG3Return},
        {SDL_SCANCODE_KP_ENTER, kGroup3, kG3Return},
    };
    for (const Sensed& s : sensed) {
        SCOPED_TRACE(static_cast<int>(s.scancode));
        // A new keyboard for each case, since the key is never released and its bit would still be
        // set when the next case compares its whole group.
        Keyboard kb;
        kb.apply({KeyEvent::Kind::down, pc98_scan(s.scancode), kNoChar});
        EXPECT_EQ(kb.group(s.group), s.mask);
    }
    // The main row's 1 and 2 are group 0, never the keypad's bits.
    Keyboard kb;
    // Both keys stay down while group 9 is read, so a stray bit from either one would show. Their
    // codes 0x01 and 0x02 divide by 8 to group 0.
    kb.apply({KeyEvent::Kind::down, pc98_scan(SDL_SCANCODE_1), kNoChar});
    kb.apply({KeyEvent::Kind::down, pc98_scan(SDL_SCANCODE_2), kNoChar});
    EXPECT_EQ(kb.group(kGroup9), 0);
}

// The scan code follows the key's place, the character the layout: on an
// AZERTY board the key where a US board has Q types 'a'.
TEST(Keymap, ScanCodeByPlaceCharacterByLayout) {
    EXPECT_EQ(pc98_scan(SDL_SCANCODE_Q), 0x10);
    EXPECT_EQ(key_char(SDL_SCANCODE_Q, SDLK_a), 'a');
    // Keypad digits type their digit whatever the layout or Num Lock says.
    EXPECT_EQ(key_char(SDL_SCANCODE_KP_1, SDLK_END), '1');
}

// Only keys standing at the same place share a PC-98 key: a typo in the
// table would show up as another key taking a scan code.
TEST(Keymap, OnlyTwinKeysShareAScanCode) {
    using Holders = std::multimap<int16_t, SDL_Scancode>;
    // Comparing multimaps goes element by element, and entries under one scan code keep the order
    // they were inserted in. The loop below inserts by rising SDL scancode, so each pair here must
    // be listed in that order too: RETURN before KP_ENTER, INTERNATIONAL4 before RALT.
    const Holders expected_twins = {
        {0x1C, SDL_SCANCODE_RETURN},         {0x1C, SDL_SCANCODE_KP_ENTER}, {0x28, SDL_SCANCODE_BACKSLASH},
        {0x28, SDL_SCANCODE_NONUSHASH},      {0x70, SDL_SCANCODE_LSHIFT},   {0x70, SDL_SCANCODE_RSHIFT},
        {0x35, SDL_SCANCODE_INTERNATIONAL4}, {0x35, SDL_SCANCODE_RALT},     {0x74, SDL_SCANCODE_LCTRL},
        {0x74, SDL_SCANCODE_RCTRL},
    };
    Holders holders;
    // Goes through the whole SDL range, not just kKeys, so that a wrong entry for a key no other
    // test names is also found.
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        const int16_t scan = pc98_scan(static_cast<SDL_Scancode>(s));
        if (scan == kNoScan) continue;
        EXPECT_GE(scan, 0);
        EXPECT_LT(scan, 0x80);
        holders.emplace(scan, static_cast<SDL_Scancode>(s));
    }
    // upper_bound jumps to the next distinct scan code, so each shared code is compared once with
    // all its holders. A code shared by keys not listed above has an empty expected range and
    // fails, as does a third key on a listed pair.
    for (auto it = holders.begin(); it != holders.end(); it = holders.upper_bound(it->first)) {
        if (holders.count(it->first) < 2) continue;
        auto [from, to] = holders.equal_range(it->first);
        auto [want_from, want_to] = expected_twins.equal_range(it->first);
        EXPECT_EQ(Holders(from, to), Holders(want_from, want_to)) << "scan code 0x" << std::hex << it->first;
    }
    // SDL_NUM_SCANCODES is one past the last scancode, so the lookup has to answer for a value
    // outside its range.
    EXPECT_EQ(pc98_scan(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES)), kNoScan);
}

// Builds the event SDL would send for one key. The state has to agree with the type, and fields
// not set here, the modifiers among them, stay zero, so no Shift or Num Lock is reported.
SDL_KeyboardEvent host_key(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, bool repeat = false) {
    SDL_KeyboardEvent key{};
    key.type = type;
    key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    key.repeat = repeat ? 1 : 0;
    key.keysym.scancode = scancode;
    key.keysym.sym = keycode;
    return key;
}

// Space held through three auto-repeats and let go, fed to the keyboard as
// the window does: four characters, and one press the charge screen sees
// down from the first event to the release.
TEST(Keymap, AutoRepeatTypesAgainButIsNoFreshPress) {
    Keyboard kb;
    kb.apply(key_event(host_key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE)));
    EXPECT_EQ(kb.group(kGroup6), kG6Space);
    for (int i = 0; i < 3; ++i) {
        // A repeat becomes a chr event: it carries a character but no scan code, so applying it
        // adds to the buffer and cannot touch the group bits.
        const KeyEvent repeat = key_event(host_key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE, true));
        EXPECT_EQ(repeat.kind, KeyEvent::Kind::chr);
        EXPECT_EQ(repeat.scan, kNoScan);
        kb.apply(repeat);
        EXPECT_EQ(kb.group(kGroup6), kG6Space);
    }
    kb.apply(key_event(host_key(SDL_KEYUP, SDL_SCANCODE_SPACE, SDLK_SPACE)));
    EXPECT_EQ(kb.group(kGroup6), 0);
    // One press and three repeats make four; the release adds none. The assertion stops the test
    // here on another count, before the loop takes characters that may not be there.
    ASSERT_EQ(kb.buffered(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(kb.take_char(), kCharSpace);
}

// The scan code must survive on a release so that the group bit can be cleared, while the
// character goes, although the same key types '1' when pressed.
TEST(Keymap, ReleaseTypesNothing) {
    const KeyEvent up = key_event(host_key(SDL_KEYUP, SDL_SCANCODE_KP_1, SDLK_KP_1));
    EXPECT_EQ(up.kind, KeyEvent::Kind::up);
    EXPECT_EQ(up.scan, 0x4A);
    EXPECT_EQ(up.code, kNoChar);
}

// Pressing a key the PC-98 lacks changes neither view.
TEST(Keymap, KeyWithoutPc98CounterpartLeavesBothViewsAlone) {
    Keyboard kb;
    // The event is still a down, only with kNoScan and kNoChar, and the keyboard has to accept it.
    // All groups are looked at, since a scan code taken for a real one could set a bit in any of
    // them.
    kb.apply(key_event(host_key(SDL_KEYDOWN, SDL_SCANCODE_F13, SDLK_F13)));
    EXPECT_FALSE(kb.has_char());
    for (int g = 0; g < Keyboard::kGroups; ++g) EXPECT_EQ(kb.group(g), 0) << g;
}

// find_host_input returns an empty string on success and fills in its second argument. A bad name
// is reported with EXPECT, because GoogleTest's ASSERT macros need a function returning void; the
// caller then goes on with whatever input holds.
HostInput host_input(std::string_view name) {
    HostInput input;
    const std::string error = find_host_input(name, input);
    EXPECT_EQ(error, "") << name;
    return input;
}

KeyBinding binding(std::string_view host, Pc98Key to) { return {host_input(host), to}; }

// The same scan codes and characters as keypad 1 and 2 have in kKeys, so a bound key can be
// compared with the real one.
constexpr Pc98Key kKp1{0x4A, '1'};
constexpr Pc98Key kKp2{0x4B, '2'};

// The laptop's keys for the alternating mode: Z and X land on the bits of
// keypad 1 and 2 and type their characters, and nothing of Z's or X's own.
TEST(Remap, MappedKeyPlaysItsPc98KeyInBothViews) {
    const InputMap map({binding("Z", kKp1), binding("X", kKp2)});
    Keyboard kb;
    kb.apply(map.key_event(host_key(SDL_KEYDOWN, SDL_SCANCODE_Z, SDLK_z)));
    EXPECT_EQ(kb.group(kGroup9), kG9Keypad1);
    // Z's own PC-98 key lies in group 5. A bit there would mean that the binding was added to the
    // key's usual meaning and did not replace it.
    EXPECT_EQ(kb.group(5), 0) << "Z's own bit";
    const KeyEvent repeat = map.key_event(host_key(SDL_KEYDOWN, SDL_SCANCODE_Z, SDLK_z, true));
    EXPECT_EQ(repeat.kind, KeyEvent::Kind::chr);
    kb.apply(repeat);
    // The release has to pass through the same map as the press. Converted without it, it would
    // clear Z's own bit and leave keypad 1 held, and the check of group 9 after X goes down would
    // see both bits.
    kb.apply(map.key_event(host_key(SDL_KEYUP, SDL_SCANCODE_Z, SDLK_z)));
    kb.apply(map.key_event(host_key(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x)));
    EXPECT_EQ(kb.group(kGroup9), kG9Keypad2);
    kb.apply(map.key_event(host_key(SDL_KEYUP, SDL_SCANCODE_X, SDLK_x)));
    EXPECT_EQ(kb.group(kGroup9), 0);
    // Z's press and its repeat type '1' each and X's press types '2'; the two releases type
    // nothing.
    ASSERT_EQ(kb.buffered(), 3);
    EXPECT_EQ(kb.take_char(), '1');
    EXPECT_EQ(kb.take_char(), '1');
    EXPECT_EQ(kb.take_char(), '2');
}

// Each case: the bindings, then the event of one host key going down.
TEST(Remap, EachHostKeyStandsForTheKeyOfItsLastBinding) {
    constexpr Pc98Key kSpace{0x34, 32};
    struct Case {
        const char* what;
        std::vector<KeyBinding> bindings;
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        KeyEvent want;
    };
    // A binding to an empty Pc98Key silences the host key: the event still comes, but with neither
    // scan code nor character. In "mapped twice", "Z" and "z" name the same host key, so the later
    // binding decides and the result is 0x4B, not 0x4A.
    const Case cases[] = {
        {"left alone", {binding("Z", kKp1)}, SDL_SCANCODE_KP_1, SDLK_KP_1, {KeyEvent::Kind::down, 0x4A, '1'}},
        {"mapped away", {binding("Keypad 1", kSpace)}, SDL_SCANCODE_KP_1, SDLK_KP_1, {KeyEvent::Kind::down, 0x34, 32}},
        {"silenced", {binding("1", {})}, SDL_SCANCODE_1, SDLK_1, {KeyEvent::Kind::down, kNoScan, kNoChar}},
        {"mapped twice",
         {binding("Z", kKp1), binding("z", kKp2)},
         SDL_SCANCODE_Z,
         SDLK_z,
         {KeyEvent::Kind::down, 0x4B, '2'}},
        {"a key that types nothing",
         {binding("Left Shift", kKp2)},
         SDL_SCANCODE_LSHIFT,
         SDLK_LSHIFT,
         {KeyEvent::Kind::down, 0x4B, '2'}},
        {"to a key that types nothing",
         {binding("Space", {0x35, kNoChar})},
         SDL_SCANCODE_SPACE,
         SDLK_SPACE,
         {KeyEvent::Kind::down, 0x35, kNoChar}},
        {"a pad button leaves the keys alone",
         {binding("pad:a", kKp1)},
         SDL_SCANCODE_A,
         SDLK_a,
         {KeyEvent::Kind::down, 0x1D, 'a'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KeyEvent got = InputMap(c.bindings).key_event(host_key(SDL_KEYDOWN, c.scancode, c.keycode));
        EXPECT_EQ(got.kind, c.want.kind);
        EXPECT_EQ(got.scan, c.want.scan);
        EXPECT_EQ(got.code, c.want.code);
        // The release must carry the scan code of the mapped key, or that key would stay down in
        // the group bits. For the silenced key this is kNoScan both ways.
        const KeyEvent up = InputMap(c.bindings).key_event(host_key(SDL_KEYUP, c.scancode, c.keycode));
        EXPECT_EQ(up.kind, KeyEvent::Kind::up);
        EXPECT_EQ(up.scan, c.want.scan);
        EXPECT_EQ(up.code, kNoChar);
    }
}

// pad_key takes the button alone, so one answer serves press and release. A button with no default
// and no binding answers with kNoScan and kNoChar.
TEST(Remap, PadButtonsStandForTheirDefaultsUnlessMapped) {
    struct Case {
        SDL_GameControllerButton button;
        int16_t scan;
        int16_t code;
    };
    // BACK stands for ESC, whose scan code is 0x00. Zero is therefore a real key, and an
    // unassigned button such as X has to be told apart by kNoScan.
    const Case defaults[] = {
        {SDL_CONTROLLER_BUTTON_A, 0x34, 32},
        {SDL_CONTROLLER_BUTTON_B, 0x1C, 13},
        {SDL_CONTROLLER_BUTTON_START, 0x1C, 13},
        {SDL_CONTROLLER_BUTTON_BACK, 0x00, 27},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x3A, 11},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x3D, 10},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x4A, '1'},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x4B, '2'},
        {SDL_CONTROLLER_BUTTON_X, kNoScan, kNoChar},
        {SDL_CONTROLLER_BUTTON_GUIDE, kNoScan, kNoChar},
    };
    const InputMap standard({});
    for (const Case& c : defaults) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        EXPECT_EQ(standard.pad_key(c.button).scan, c.scan);
        EXPECT_EQ(standard.pad_key(c.button).code, c.code);
    }
    // One binding gives a key to a button that had none, one takes the default '1' from the left
    // shoulder, and one is for a keyboard key and must not reach the pad. The right shoulder, not
    // mentioned, keeps 0x4B.
    const InputMap mapped({binding("pad:x", kKp1), binding("pad:leftshoulder", {}), binding("Z", kKp2)});
    EXPECT_EQ(mapped.pad_key(SDL_CONTROLLER_BUTTON_X).scan, 0x4A);
    EXPECT_EQ(mapped.pad_key(SDL_CONTROLLER_BUTTON_LEFTSHOULDER).scan, kNoScan);
    EXPECT_EQ(mapped.pad_key(SDL_CONTROLLER_BUTTON_LEFTSHOULDER).code, kNoChar);
    EXPECT_EQ(mapped.pad_key(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER).scan, 0x4B);
    // SDL's invalid button is -1, so it must be caught before it could serve as an index.
    EXPECT_EQ(mapped.pad_key(SDL_CONTROLLER_BUTTON_INVALID).scan, kNoScan);
}

TEST(Remap, HostInputsAreFoundBySdlsNames) {
    struct Good {
        const char* name;
        HostInput::Kind kind;
        int id;
    };
    // Key names are found in either case, as "x" shows. The number in id is an SDL scancode or a
    // controller button depending on kind, so both have to be compared.
    const Good good[] = {
        {"Z", HostInput::Kind::key, SDL_SCANCODE_Z},
        {"x", HostInput::Kind::key, SDL_SCANCODE_X},
        {"1", HostInput::Kind::key, SDL_SCANCODE_1},
        {"Left Shift", HostInput::Kind::key, SDL_SCANCODE_LSHIFT},
        {"Keypad 1", HostInput::Kind::key, SDL_SCANCODE_KP_1},
        {"=", HostInput::Kind::key, SDL_SCANCODE_EQUALS},
        {"pad:a", HostInput::Kind::pad_button, SDL_CONTROLLER_BUTTON_A},
        {"pad:leftshoulder", HostInput::Kind::pad_button, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
        {"pad:dpdown", HostInput::Kind::pad_button, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    };
    for (const Good& g : good) {
        SCOPED_TRACE(g.name);
        const HostInput input = host_input(g.name);
        EXPECT_EQ(input.kind, g.kind);
        EXPECT_EQ(input.id, g.id);
    }
    struct Bad {
        const char* name;
        const char* message;
    };
    // The "pad:" prefix counts only in lower case: "Pad:a" is looked up as a key name and the
    // message speaks of a host key. An empty name is an error on either side.
    const Bad bad[] = {
        {"Zed", "unknown host key 'Zed'"},   {"", "unknown host key ''"},           {"pad:", "unknown pad button ''"},
        {"pad:z", "unknown pad button 'z'"}, {"Pad:a", "unknown host key 'Pad:a'"},
    };
    for (const Bad& b : bad) {
        HostInput input;
        // Only the start is compared, so a message may go on after the quoted name.
        EXPECT_TRUE(find_host_input(b.name, input).starts_with(b.message)) << b.name;
    }
}

}  // namespace
}  // namespace platform
