#include "backends/window/keymap.hpp"

#include <array>

namespace platform {

namespace {

struct ScanPair {
    SDL_Scancode host;
    int16_t pc98;
};

// Physical keys by their place on the board: the JIS layout's @ [ ] ^ ; :
// sit where a US board has [ ] \ = ; ' .
constexpr ScanPair kScanPairs[] = {
    {SDL_SCANCODE_ESCAPE, 0x00},
    {SDL_SCANCODE_1, 0x01}, {SDL_SCANCODE_2, 0x02}, {SDL_SCANCODE_3, 0x03}, {SDL_SCANCODE_4, 0x04},
    {SDL_SCANCODE_5, 0x05}, {SDL_SCANCODE_6, 0x06}, {SDL_SCANCODE_7, 0x07}, {SDL_SCANCODE_8, 0x08},
    {SDL_SCANCODE_9, 0x09}, {SDL_SCANCODE_0, 0x0A},
    {SDL_SCANCODE_MINUS, 0x0B}, {SDL_SCANCODE_EQUALS, 0x0C}, {SDL_SCANCODE_INTERNATIONAL3, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_KP_ENTER, 0x1C},
    {SDL_SCANCODE_A, 0x1D}, {SDL_SCANCODE_S, 0x1E}, {SDL_SCANCODE_D, 0x1F},
    {SDL_SCANCODE_F, 0x20}, {SDL_SCANCODE_G, 0x21}, {SDL_SCANCODE_H, 0x22}, {SDL_SCANCODE_J, 0x23},
    {SDL_SCANCODE_K, 0x24}, {SDL_SCANCODE_L, 0x25},
    {SDL_SCANCODE_SEMICOLON, 0x26}, {SDL_SCANCODE_APOSTROPHE, 0x27},
    // The key left of Return: ANSI boards report it as backslash, ISO ones as
    // the non-US hash.
    {SDL_SCANCODE_BACKSLASH, 0x28}, {SDL_SCANCODE_NONUSHASH, 0x28},
    {SDL_SCANCODE_Z, 0x29}, {SDL_SCANCODE_X, 0x2A}, {SDL_SCANCODE_C, 0x2B}, {SDL_SCANCODE_V, 0x2C},
    {SDL_SCANCODE_B, 0x2D}, {SDL_SCANCODE_N, 0x2E}, {SDL_SCANCODE_M, 0x2F},
    {SDL_SCANCODE_COMMA, 0x30}, {SDL_SCANCODE_PERIOD, 0x31}, {SDL_SCANCODE_SLASH, 0x32},
    {SDL_SCANCODE_INTERNATIONAL1, 0x33},  // ro
    {SDL_SCANCODE_SPACE, 0x34},
    {SDL_SCANCODE_INTERNATIONAL4, 0x35},  // henkan: XFER
    {SDL_SCANCODE_RALT, 0x35},            // a US board's right Alt: XFER, as emulators have it
    {SDL_SCANCODE_PAGEUP, 0x36},          // ROLL UP
    {SDL_SCANCODE_PAGEDOWN, 0x37},        // ROLL DOWN
    {SDL_SCANCODE_INSERT, 0x38}, {SDL_SCANCODE_DELETE, 0x39},
    {SDL_SCANCODE_UP, 0x3A}, {SDL_SCANCODE_LEFT, 0x3B}, {SDL_SCANCODE_RIGHT, 0x3C}, {SDL_SCANCODE_DOWN, 0x3D},
    {SDL_SCANCODE_HOME, 0x3E},  // HOME/CLR
    {SDL_SCANCODE_END, 0x3F},   // HELP
    {SDL_SCANCODE_KP_MINUS, 0x40}, {SDL_SCANCODE_KP_DIVIDE, 0x41},
    {SDL_SCANCODE_KP_7, 0x42}, {SDL_SCANCODE_KP_8, 0x43}, {SDL_SCANCODE_KP_9, 0x44},
    {SDL_SCANCODE_KP_MULTIPLY, 0x45},
    {SDL_SCANCODE_KP_4, 0x46}, {SDL_SCANCODE_KP_5, 0x47}, {SDL_SCANCODE_KP_6, 0x48},
    {SDL_SCANCODE_KP_PLUS, 0x49},
    {SDL_SCANCODE_KP_1, 0x4A}, {SDL_SCANCODE_KP_2, 0x4B}, {SDL_SCANCODE_KP_3, 0x4C},
    {SDL_SCANCODE_KP_EQUALS, 0x4D}, {SDL_SCANCODE_KP_0, 0x4E}, {SDL_SCANCODE_KP_COMMA, 0x4F},
    {SDL_SCANCODE_KP_PERIOD, 0x50},
    {SDL_SCANCODE_INTERNATIONAL5, 0x51},  // muhenkan: NFER
    {SDL_SCANCODE_PAUSE, 0x60},           // STOP
    {SDL_SCANCODE_PRINTSCREEN, 0x61},     // COPY
    {SDL_SCANCODE_F1, 0x62}, {SDL_SCANCODE_F2, 0x63}, {SDL_SCANCODE_F3, 0x64}, {SDL_SCANCODE_F4, 0x65},
    {SDL_SCANCODE_F5, 0x66}, {SDL_SCANCODE_F6, 0x67}, {SDL_SCANCODE_F7, 0x68}, {SDL_SCANCODE_F8, 0x69},
    {SDL_SCANCODE_F9, 0x6A}, {SDL_SCANCODE_F10, 0x6B},
    {SDL_SCANCODE_LSHIFT, 0x70}, {SDL_SCANCODE_RSHIFT, 0x70},
    {SDL_SCANCODE_CAPSLOCK, 0x71},
    {SDL_SCANCODE_INTERNATIONAL2, 0x72},  // katakana/hiragana: KANA
    {SDL_SCANCODE_LALT, 0x73},  // GRPH
    {SDL_SCANCODE_LCTRL, 0x74}, {SDL_SCANCODE_RCTRL, 0x74},
};

constexpr std::array<int16_t, SDL_NUM_SCANCODES> make_scan_table() {
    std::array<int16_t, SDL_NUM_SCANCODES> table{};
    table.fill(kNoScan);
    for (const ScanPair& p : kScanPairs) table[p.host] = p.pc98;
    return table;
}

constexpr auto kScanTable = make_scan_table();

struct CharPair {
    SDL_Scancode host;
    int16_t code;
};

// Keys whose character does not come from the layout's key code.
constexpr CharPair kConsoleChars[] = {
    {SDL_SCANCODE_KP_ENTER, 13},
    // The PC-98 console's cursor codes.
    {SDL_SCANCODE_UP, 11}, {SDL_SCANCODE_DOWN, 10}, {SDL_SCANCODE_LEFT, 8}, {SDL_SCANCODE_RIGHT, 12},
    {SDL_SCANCODE_KP_0, '0'}, {SDL_SCANCODE_KP_1, '1'}, {SDL_SCANCODE_KP_2, '2'}, {SDL_SCANCODE_KP_3, '3'},
    {SDL_SCANCODE_KP_4, '4'}, {SDL_SCANCODE_KP_5, '5'}, {SDL_SCANCODE_KP_6, '6'}, {SDL_SCANCODE_KP_7, '7'},
    {SDL_SCANCODE_KP_8, '8'}, {SDL_SCANCODE_KP_9, '9'},
    {SDL_SCANCODE_KP_MINUS, '-'}, {SDL_SCANCODE_KP_DIVIDE, '/'}, {SDL_SCANCODE_KP_MULTIPLY, '*'},
    {SDL_SCANCODE_KP_PLUS, '+'}, {SDL_SCANCODE_KP_EQUALS, '='}, {SDL_SCANCODE_KP_COMMA, ','},
    {SDL_SCANCODE_KP_PERIOD, '.'},
};

}  // namespace

int16_t pc98_scan(SDL_Scancode scancode) {
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return kNoScan;
    return kScanTable[scancode];
}

int16_t key_char(SDL_Scancode scancode, SDL_Keycode keycode) {
    for (const CharPair& p : kConsoleChars) {
        if (p.host == scancode) return p.code;
    }
    // Backspace 8, Tab 9, Return 13, ESC 27, the printable ASCII keys and
    // Delete 127 carry their character as their key code.
    if (keycode == SDLK_BACKSPACE || keycode == SDLK_TAB || keycode == SDLK_RETURN || keycode == SDLK_ESCAPE ||
        (keycode >= 32 && keycode <= 127)) {
        return static_cast<int16_t>(keycode);
    }
    return kNoChar;
}

KeyEvent key_event(const SDL_KeyboardEvent& key) {
    const SDL_Scancode scancode = key.keysym.scancode;
    if (key.type == SDL_KEYUP) return {KeyEvent::Kind::up, pc98_scan(scancode), kNoChar};
    const int16_t code = key_char(scancode, key.keysym.sym);
    if (key.repeat) return {KeyEvent::Kind::chr, kNoScan, code};
    return {KeyEvent::Kind::down, pc98_scan(scancode), code};
}

}  // namespace platform
