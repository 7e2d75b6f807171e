// The keyboard calls the game makes: DOS console input and the PC-98
// keyboard BIOS (INT 18h) through pc98key.
#pragma once

#include <cstdint>

// -1 when a character waits in the buffer, 0 when none; never waits.
int16_t kbhit();
// The oldest waiting character, taken out of the buffer without echo.
int16_t getch();
// INT 18h: function 3 starts key sensing; function 4 answers the bitmap of
// key group `value` in the low byte.
int16_t pc98key(int16_t function, int16_t value = 0);

// BIOS functions and key-map bits the charge screen senses.
inline constexpr int16_t kKeyInit = 3;
inline constexpr int16_t kKeyGroupState = 4;

inline constexpr int16_t kGroupSpace = 6;   // , . / _ SPACE XFER ROLLUP ROLLDOWN
inline constexpr int16_t kGroupKeypad = 9;  // keypad 6 + 1 2 3 = 0 ,
inline constexpr int16_t kGroupReturn = 3;  // O P @ [ RETURN A S D

inline constexpr uint16_t kBitSpace = 0x10;   // scan code 0x34
inline constexpr uint16_t kBitKeypad1 = 0x04; // scan code 0x4A
inline constexpr uint16_t kBitKeypad2 = 0x08; // scan code 0x4B
inline constexpr uint16_t kBitReturn = 0x10;  // scan code 0x1C

// Character codes the scenes test.
inline constexpr int16_t kCharSpace = 32;
inline constexpr int16_t kCharReturn = 13;
inline constexpr int16_t kCharEsc = 27;
inline constexpr int16_t kCharCursorDown = 10;
inline constexpr int16_t kCharCursorUp = 11;
