// Number rules of the PC-98 build: 16-bit int, x87 extended reals, and the
// conversion a real goes through when it lands in an int (a drawing call's
// argument or an int variable).
#pragma once

#include <cfloat>
#include <cstdint>
#include <type_traits>

static_assert(LDBL_MANT_DIG == 64,
              "renda98 needs long double to be the x87 80-bit extended type "
              "(64-bit mantissa); build it for x86 or x86-64");

// A real stored into a 16-bit int: truncated toward zero, low 16 bits kept.
// Callers compute the whole real expression first and convert once.
constexpr int16_t trunc16(long double v) {
    if (!(v == v)) return 0;  // NaN never comes from the game; keep it defined
    if (v >= 9.2e18L || v <= -9.2e18L) return 0;
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(v)));
}

// An int computed in wider arithmetic, kept to its low 16 bits, as 16-bit
// int arithmetic wraps on the PC-98.
constexpr int16_t wrap16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// A coordinate as a drawing call receives it: an int passes as it is (low
// 16 bits), a real is truncated toward zero.
class Coord {
public:
    template <class T>
    requires std::is_arithmetic_v<T>
    constexpr Coord(T v)  // NOLINT(google-explicit-constructor): mirrors C's implicit conversion
        : value_(std::is_floating_point_v<T> ? trunc16(static_cast<long double>(v)) : wrap16(static_cast<int32_t>(v))) {
    }
    constexpr int16_t value() const { return value_; }

private:
    int16_t value_;
};
