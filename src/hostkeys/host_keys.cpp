/*
 * Turns a host key, given by its USB HID usage, into a PC-98 scan code, character or key event.
 * One constant table holds the keys, and a second, built from it at compile time, gives the row of
 * a usage, so a lookup is a single array read. The scan, character and event functions all go
 * through that lookup, while the search by browser name walks the rows. Nothing here changes at
 * run time, so calls may come in any order.
 */
#include "hostkeys/host_keys.hpp"

#include <array>

namespace platform {

namespace {

// Physical keys by their place on the board: the JIS layout's @ [ ] ^ ; :
// sit where a US board has [ ] \ = ; ' .
// clang-format off
constexpr HostKey kHostKeys[] = {
    {0x29, "Escape", 0x00, kNoChar},
    {0x1E, "Digit1", 0x01, kNoChar}, {0x1F, "Digit2", 0x02, kNoChar}, {0x20, "Digit3", 0x03, kNoChar},
    {0x21, "Digit4", 0x04, kNoChar}, {0x22, "Digit5", 0x05, kNoChar}, {0x23, "Digit6", 0x06, kNoChar},
    {0x24, "Digit7", 0x07, kNoChar}, {0x25, "Digit8", 0x08, kNoChar}, {0x26, "Digit9", 0x09, kNoChar},
    {0x27, "Digit0", 0x0A, kNoChar},
    {0x2D, "Minus", 0x0B, kNoChar}, {0x2E, "Equal", 0x0C, kNoChar}, {0x89, "IntlYen", 0x0D, kNoChar},
    {0x2A, "Backspace", 0x0E, kNoChar}, {0x2B, "Tab", 0x0F, kNoChar},
    {0x14, "KeyQ", 0x10, kNoChar}, {0x1A, "KeyW", 0x11, kNoChar}, {0x08, "KeyE", 0x12, kNoChar},
    {0x15, "KeyR", 0x13, kNoChar}, {0x17, "KeyT", 0x14, kNoChar}, {0x1C, "KeyY", 0x15, kNoChar},
    {0x18, "KeyU", 0x16, kNoChar}, {0x0C, "KeyI", 0x17, kNoChar}, {0x12, "KeyO", 0x18, kNoChar},
    {0x13, "KeyP", 0x19, kNoChar},
    {0x2F, "BracketLeft", 0x1A, kNoChar}, {0x30, "BracketRight", 0x1B, kNoChar},
    {0x28, "Enter", 0x1C, kNoChar}, {0x58, "NumpadEnter", 0x1C, 13},
    {0x04, "KeyA", 0x1D, kNoChar}, {0x16, "KeyS", 0x1E, kNoChar}, {0x07, "KeyD", 0x1F, kNoChar},
    {0x09, "KeyF", 0x20, kNoChar}, {0x0A, "KeyG", 0x21, kNoChar}, {0x0B, "KeyH", 0x22, kNoChar},
    {0x0D, "KeyJ", 0x23, kNoChar}, {0x0E, "KeyK", 0x24, kNoChar}, {0x0F, "KeyL", 0x25, kNoChar},
    {0x33, "Semicolon", 0x26, kNoChar}, {0x34, "Quote", 0x27, kNoChar},
    // The key left of Return: ANSI boards report it as backslash, ISO ones as
    // the non-US hash (which browsers call Backslash as well).
    {0x31, "Backslash", 0x28, kNoChar}, {0x32, "", 0x28, kNoChar},
    {0x1D, "KeyZ", 0x29, kNoChar}, {0x1B, "KeyX", 0x2A, kNoChar}, {0x06, "KeyC", 0x2B, kNoChar},
    {0x19, "KeyV", 0x2C, kNoChar}, {0x05, "KeyB", 0x2D, kNoChar}, {0x11, "KeyN", 0x2E, kNoChar},
    {0x10, "KeyM", 0x2F, kNoChar},
    {0x36, "Comma", 0x30, kNoChar}, {0x37, "Period", 0x31, kNoChar}, {0x38, "Slash", 0x32, kNoChar},
    {0x87, "IntlRo", 0x33, kNoChar},    // ro
    {0x2C, "Space", 0x34, kNoChar},
    {0x8A, "Convert", 0x35, kNoChar},   // henkan: XFER
    {0xE6, "AltRight", 0x35, kNoChar},  // a US board's right Alt: XFER, as emulators have it
    {0x4B, "PageUp", 0x36, kNoChar},    // ROLL UP
    {0x4E, "PageDown", 0x37, kNoChar},  // ROLL DOWN
    {0x49, "Insert", 0x38, kNoChar}, {0x4C, "Delete", 0x39, kNoChar},
    // The PC-98 console's cursor codes.
    {0x52, "ArrowUp", 0x3A, 11}, {0x50, "ArrowLeft", 0x3B, 8}, {0x4F, "ArrowRight", 0x3C, 12},
    {0x51, "ArrowDown", 0x3D, 10},
    {0x4A, "Home", 0x3E, kNoChar},  // HOME/CLR
    {0x4D, "End", 0x3F, kNoChar},   // HELP
    {0x56, "NumpadSubtract", 0x40, '-'}, {0x54, "NumpadDivide", 0x41, '/'},
    {0x5F, "Numpad7", 0x42, '7'}, {0x60, "Numpad8", 0x43, '8'}, {0x61, "Numpad9", 0x44, '9'},
    {0x55, "NumpadMultiply", 0x45, '*'},
    {0x5C, "Numpad4", 0x46, '4'}, {0x5D, "Numpad5", 0x47, '5'}, {0x5E, "Numpad6", 0x48, '6'},
    {0x57, "NumpadAdd", 0x49, '+'},
    {0x59, "Numpad1", 0x4A, '1'}, {0x5A, "Numpad2", 0x4B, '2'}, {0x5B, "Numpad3", 0x4C, '3'},
    {0x67, "NumpadEqual", 0x4D, '='}, {0x62, "Numpad0", 0x4E, '0'}, {0x85, "NumpadComma", 0x4F, ','},
    {0x63, "NumpadDecimal", 0x50, '.'},
    {0x8B, "NonConvert", 0x51, kNoChar},  // muhenkan: NFER
    {0x48, "Pause", 0x60, kNoChar},       // STOP
    {0x46, "PrintScreen", 0x61, kNoChar}, // COPY
    {0x3A, "F1", 0x62, kNoChar}, {0x3B, "F2", 0x63, kNoChar}, {0x3C, "F3", 0x64, kNoChar},
    {0x3D, "F4", 0x65, kNoChar}, {0x3E, "F5", 0x66, kNoChar}, {0x3F, "F6", 0x67, kNoChar},
    {0x40, "F7", 0x68, kNoChar}, {0x41, "F8", 0x69, kNoChar}, {0x42, "F9", 0x6A, kNoChar},
    {0x43, "F10", 0x6B, kNoChar},
    {0xE1, "ShiftLeft", 0x70, kNoChar}, {0xE5, "ShiftRight", 0x70, kNoChar},
    {0x39, "CapsLock", 0x71, kNoChar},
    {0x88, "KanaMode", 0x72, kNoChar},  // katakana/hiragana: KANA
    {0xE2, "AltLeft", 0x73, kNoChar},  // GRPH
    {0xE0, "ControlLeft", 0x74, kNoChar}, {0xE4, "ControlRight", 0x74, kNoChar},
};
// clang-format on

// The keyboard page's usages all lie below 0x100.
constexpr size_t kUsages = 0x100;

// Evaluated at compile time, so a usage of 0x100 or more in kHostKeys stops the build instead of
// writing past the array. Were two rows to share a usage, the later one would win the lookup.
constexpr std::array<int16_t, kUsages> make_row_table() {
    std::array<int16_t, kUsages> rows{};
    // Row 0 is a real key, Escape, so a usage without a row needs a mark of its own; left at zero
    // it would read as Escape.
    rows.fill(-1);
    for (size_t i = 0; i < std::size(kHostKeys); ++i) rows[kHostKeys[i].usage] = static_cast<int16_t>(i);
    return rows;
}

// The row of kHostKeys for each usage, -1 for none.
constexpr auto kRowOfUsage = make_row_table();

const HostKey* key_of_usage(uint16_t usage) {
    // The range is tested first, since the row table has no entry for a usage of 0x100 or more.
    if (usage >= kUsages || kRowOfUsage[usage] < 0) return nullptr;
    return &kHostKeys[kRowOfUsage[usage]];
}

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run.
std::span<const HostKey> host_keys() { return kHostKeys; }

int16_t pc98_scan_of_usage(uint16_t usage) {
    const HostKey* key = key_of_usage(usage);
    // Several host keys may share a scan code: usages 0x28 and 0x58 both give 0x1C.
    return key ? key->scan : kNoScan;
}

int16_t console_char(uint16_t usage, int16_t layout_char) {
    const HostKey* key = key_of_usage(usage);
    // The table's character wins over the layout's: usage 0x52 gives 11 whatever layout_char is,
    // while usage 0x04 gives layout_char back. So does a usage without a row, which can therefore
    // type although it has no scan code.
    return key && key->console_char != kNoChar ? key->console_char : layout_char;
}

KeyEvent host_key_event(uint16_t usage, HostKeyAction action, int16_t layout_char) {
    switch (action) {
        case HostKeyAction::press:
            return {KeyEvent::Kind::down, pc98_scan_of_usage(usage), console_char(usage, layout_char)};
        // A chr event only types: Keyboard::apply buffers its character, and KeyHolders counts no
        // further holder, so a single release still lets go of the key.
        case HostKeyAction::repeat: return {KeyEvent::Kind::chr, kNoScan, console_char(usage, layout_char)};
        case HostKeyAction::release: break;
    }
    // A release types nothing, so layout_char plays no part in it.
    return {KeyEvent::Kind::up, pc98_scan_of_usage(usage), kNoChar};
}

const HostKey* find_host_key(std::string_view code) {
    // HostKey allows a row to leave its code empty, so an empty name must not reach the comparison
    // below.
    if (code.empty()) return nullptr;
    for (const HostKey& key : kHostKeys) {
        if (key.code == code) return &key;
    }
    return nullptr;
}

}  // namespace platform
