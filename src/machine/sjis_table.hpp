// The Shift-JIS (code page 932) decoding table, written at build time by
// tools/sjis_gen: what every byte, and every byte pair that starts with a
// lead byte, stands for in Unicode. Code page 932 keeps 0x5C a backslash and
// 0x7E a tilde, and every character it has lies in the Basic Multilingual Plane.
#pragma once

#include <cstdint>

namespace platform::sjis {

// An entry of a byte or pair that is no character.
inline constexpr uint16_t kNoCharacter = 0xFFFF;
// The row entry of a byte that starts no two-byte character.
inline constexpr uint8_t kNotLead = 0xFF;

// The character of each byte on its own.
extern const uint16_t kSingleByte[256];
// For each lead byte, its row in kDoubleByte.
extern const uint8_t kLeadRow[256];
// The character of each lead byte and second byte, by the lead byte's row.
extern const uint16_t kDoubleByte[][256];

}  // namespace platform::sjis
