#include "backends/libretro/retro_keys.hpp"

#include <array>

#include <libretro.h>

namespace platform {

namespace {

struct RetroKeyUsage {
    unsigned keycode;
    uint16_t usage;
};

// The keys whose codes are not in one of the runs below. The keys of
// libretro.h left out have no key of their own on a PC board (the Meta
// keys, Mode, Compose, the Euro sign) or are characters typed with Shift,
// which frontends report as the key's own code.
// clang-format off
constexpr RetroKeyUsage kSingleKeys[] = {
    {RETROK_RETURN, 0x28}, {RETROK_ESCAPE, 0x29}, {RETROK_BACKSPACE, 0x2A}, {RETROK_TAB, 0x2B},
    {RETROK_SPACE, 0x2C}, {RETROK_MINUS, 0x2D}, {RETROK_EQUALS, 0x2E}, {RETROK_LEFTBRACKET, 0x2F},
    {RETROK_RIGHTBRACKET, 0x30}, {RETROK_BACKSLASH, 0x31}, {RETROK_SEMICOLON, 0x33}, {RETROK_QUOTE, 0x34},
    {RETROK_BACKQUOTE, 0x35}, {RETROK_COMMA, 0x36}, {RETROK_PERIOD, 0x37}, {RETROK_SLASH, 0x38},
    {RETROK_CAPSLOCK, 0x39}, {RETROK_PRINT, 0x46}, {RETROK_PAUSE, 0x48}, {RETROK_INSERT, 0x49},
    {RETROK_HOME, 0x4A}, {RETROK_PAGEUP, 0x4B}, {RETROK_DELETE, 0x4C}, {RETROK_END, 0x4D},
    {RETROK_PAGEDOWN, 0x4E}, {RETROK_RIGHT, 0x4F}, {RETROK_LEFT, 0x50}, {RETROK_DOWN, 0x51},
    {RETROK_UP, 0x52}, {RETROK_KP_DIVIDE, 0x54}, {RETROK_KP_MULTIPLY, 0x55}, {RETROK_KP_MINUS, 0x56},
    {RETROK_KP_PLUS, 0x57}, {RETROK_KP_ENTER, 0x58}, {RETROK_KP0, 0x62}, {RETROK_KP_PERIOD, 0x63},
    {RETROK_KP_EQUALS, 0x67}, {RETROK_LCTRL, 0xE0}, {RETROK_LSHIFT, 0xE1}, {RETROK_LALT, 0xE2},
    {RETROK_RCTRL, 0xE4}, {RETROK_RSHIFT, 0xE5}, {RETROK_RALT, 0xE6},
    {RETROK_CLEAR, 0x9C}, {RETROK_NUMLOCK, 0x53}, {RETROK_SCROLLOCK, 0x47}, {RETROK_LSUPER, 0xE3},
    {RETROK_RSUPER, 0xE7}, {RETROK_HELP, 0x75}, {RETROK_MENU, 0x65}, {RETROK_POWER, 0x66},
    {RETROK_UNDO, 0x7A}, {RETROK_OEM_102, 0x64},
    // Break and SysRq are the Pause and PrintScreen keys pressed with Ctrl
    // and Alt: the same keys, STOP and COPY.
    {RETROK_BREAK, 0x48}, {RETROK_SYSREQ, 0x46},
};
// clang-format on

constexpr std::array<uint16_t, RETROK_LAST> make_usage_table() {
    std::array<uint16_t, RETROK_LAST> usages{};
    for (unsigned c = RETROK_a; c <= RETROK_z; ++c) usages[c] = static_cast<uint16_t>(0x04 + (c - RETROK_a));
    // The main row runs 1 to 9 and then 0, as do the usages.
    for (unsigned c = RETROK_1; c <= RETROK_9; ++c) usages[c] = static_cast<uint16_t>(0x1E + (c - RETROK_1));
    usages[RETROK_0] = 0x27;
    for (unsigned c = RETROK_KP1; c <= RETROK_KP9; ++c) usages[c] = static_cast<uint16_t>(0x59 + (c - RETROK_KP1));
    for (unsigned c = RETROK_F1; c <= RETROK_F12; ++c) usages[c] = static_cast<uint16_t>(0x3A + (c - RETROK_F1));
    for (unsigned c = RETROK_F13; c <= RETROK_F15; ++c) usages[c] = static_cast<uint16_t>(0x68 + (c - RETROK_F13));
    for (const RetroKeyUsage& key : kSingleKeys) usages[key.keycode] = key.usage;
    return usages;
}

constexpr auto kUsageOfRetroKey = make_usage_table();

}  // namespace

uint16_t usage_of_retro_key(unsigned keycode) { return keycode < RETROK_LAST ? kUsageOfRetroKey[keycode] : 0; }

int16_t layout_char_of_retro_key(unsigned keycode) {
    // The control characters are named one by one because other keys, such as Pause, have codes
    // between them; letters give their lower-case character.
    const bool types = keycode == RETROK_BACKSPACE || keycode == RETROK_TAB || keycode == RETROK_RETURN ||
                       keycode == RETROK_ESCAPE || (keycode >= RETROK_SPACE && keycode <= RETROK_DELETE);
    return types ? static_cast<int16_t>(keycode) : kNoChar;
}

}  // namespace platform
