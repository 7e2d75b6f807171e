// The keyboard calls the game makes: DOS console input and the PC-98
// keyboard BIOS (INT 18h) through pc98key.
#pragma once

#include <cstdint>

namespace platform {
class Machine;
}

class Keys {
public:
    explicit Keys(platform::Machine& machine) : machine_(machine) {}

    // -1 when a character waits in the buffer, 0 when none; never waits.
    int16_t kbhit();
    // The oldest waiting character, taken out of the buffer without echo.
    int16_t getch();
    // INT 18h: function 3 starts key sensing; function 4 answers the bitmap
    // of key group `value` in the low byte.
    int16_t pc98key(int16_t function, int16_t value = 0);

private:
    platform::Machine& machine_;
};

// BIOS functions and key-map bits the charge screen senses.
inline constexpr int16_t kKeyInit = 3;
inline constexpr int16_t kKeyGroupState = 4;

// Key groups by number (a group's bit n is the key of scan code group*8+n),
// and each bit the charge screen tests by its group and key.
inline constexpr int16_t kGroup3 = 3;  // O P @ [ RETURN A S D
inline constexpr int16_t kGroup6 = 6;  // , . / _ SPACE XFER ROLLUP ROLLDOWN
inline constexpr int16_t kGroup9 = 9;  // keypad 6 + 1 2 3 = 0 ,

inline constexpr uint16_t kG3Return = 0x10;   // scan code 0x1C
inline constexpr uint16_t kG6Space = 0x10;    // scan code 0x34
inline constexpr uint16_t kG9Keypad1 = 0x04;  // scan code 0x4A
inline constexpr uint16_t kG9Keypad2 = 0x08;  // scan code 0x4B

// Character codes the scenes test.
inline constexpr int16_t kCharSpace = 32;
inline constexpr int16_t kCharReturn = 13;
inline constexpr int16_t kCharEsc = 27;
inline constexpr int16_t kCharCursorDown = 10;
inline constexpr int16_t kCharCursorUp = 11;
