// A PC keyboard as a PC-98 keyboard: each physical key stands for the PC-98
// key at the same place, as PC-98 emulators map them. Keys are named by
// their USB HID usage (page 7), which SDL's scancodes are, with the name a
// browser gives the same key as KeyboardEvent.code beside it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "machine/keyboard.hpp"

namespace platform {

struct HostKey {
    uint16_t usage;         // USB HID usage on the keyboard page
    std::string_view code;  // KeyboardEvent.code; empty where browsers report another key's
    int16_t scan;           // PC-98 scan code
    int16_t console_char;   // the character the PC-98 console types for it whatever the
                            // layout (cursor codes, keypad); kNoChar: the layout's
};

// Every PC key that stands for a PC-98 key.
std::span<const HostKey> host_keys();

// The PC-98 scan code of a physical key; kNoScan for a key the PC-98 lacks.
int16_t pc98_scan_of_usage(uint16_t usage);

// The character a key types, as the PC-98 console delivers it: the console's
// own codes for the cursor keys and the keypad, else `layout_char`, what the
// host's layout makes of the key (kNoChar for a key that types nothing).
int16_t console_char(uint16_t usage, int16_t layout_char);

// What a host reports of a key: pressed, typed again by the host's
// auto-repeat, or released.
enum class HostKeyAction : uint8_t { press, repeat, release };

// The key event of a host key: a press sets the key's bit and types its
// character; the host's auto-repeat types the character again and leaves the
// key map alone, so a held key is one press for as long as it is held.
KeyEvent host_key_event(uint16_t usage, HostKeyAction action, int16_t layout_char);

// The key a browser names `code`; null for a key the PC-98 lacks.
const HostKey* find_host_key(std::string_view code);

}  // namespace platform
