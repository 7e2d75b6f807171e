// Number rules of the PC-98 build: 16-bit int, x87 extended reals, and the
// conversion a real goes through when it lands in an int (a drawing call's
// argument or an int variable).
#pragma once

#include <cfloat>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "machine/soft_extended.hpp"

// The game's long double: the x87's 80-bit extended real. Where the
// compiler's long double is that very format it is used as it is; on any
// other CPU (or when RENDA98_SOFT_EXTENDED asks for it) the software one
// stands in, bit for bit the same.
//
// The PC-98's compiler worked every real expression out on the x87, so even a
// sum of two doubles is formed at extended precision and rounded to double
// only when it is stored. The game writes that as Extended(a) + b: the first
// operand widened, the rest follows, and the assignment rounds.
#if LDBL_MANT_DIG == 64 && !defined(RENDA98_SOFT_EXTENDED)
using Extended = long double;
#else
using Extended = SoftExtended;
#endif

class Double;

// snprintf into `out` for a drawing call: a Double prints as the double it
// stores (%f takes a double), any other argument as it is. A scene cannot
// name double, so this is the one way it reaches a Double's stored value, and
// none is ever worked on at double precision there.
template <std::size_t N, class... Args>
int print_text(char (&out)[N], const char* format, Args... args);

// A real the game declares double: stored at double precision, and worked
// out on the x87 like every real expression of the PC-98's compiler. Its
// arithmetic (with another one, an Extended, an int or a literal) widens it
// first and yields an Extended; storing the result into one rounds it to
// double. So the rule needs no Extended(...) at each use: a sum of two of
// them is formed at extended precision, as on the PC-98.
class Double {
public:
    constexpr Double() = default;
    template <class T>
    requires std::is_arithmetic_v<T> || std::same_as<T, Extended>
    constexpr Double(T v)  // NOLINT(google-explicit-constructor): a store, rounded as C rounds it
        : value_(static_cast<double>(v)) {}
    constexpr operator Extended() const { return Extended(value_); }  // NOLINT: widened as the x87 loads it
    // The stored double, for the program around the game (static_cast), which
    // a scene cannot name.
    explicit constexpr operator double() const { return value_; }

    // A Double, an Extended, an int or a literal: what the x87 loads.
    template <class T>
    static constexpr Extended widened(T v) {
        if constexpr (std::same_as<T, Double>) {
            return Extended(v.value_);
        } else {
            return Extended(v);
        }
    }

    template <class T>
    requires std::is_arithmetic_v<T> || std::same_as<T, Extended> || std::same_as<T, Double>
    friend constexpr Extended operator+(Double a, T b) { return widened(a) + widened(b); }
    template <class T>
    requires std::is_arithmetic_v<T> || std::same_as<T, Extended>
    friend constexpr Extended operator+(T a, Double b) { return widened(a) + widened(b); }
    template <class T>
    requires std::is_arithmetic_v<T> || std::same_as<T, Extended> || std::same_as<T, Double>
    friend constexpr Extended operator-(Double a, T b) { return widened(a) - widened(b); }
    template <class T>
    requires std::is_arithmetic_v<T> || std::same_as<T, Extended>
    friend constexpr Extended operator-(T a, Double b) { return widened(a) - widened(b); }
    template <class T>
    requires std::is_arithmetic_v<T> || std::same_as<T, Extended> || std::same_as<T, Double>
    friend constexpr Extended operator*(Double a, T b) { return widened(a) * widened(b); }
    template <class T>
    requires std::is_arithmetic_v<T> || std::same_as<T, Extended>
    friend constexpr Extended operator*(T a, Double b) { return widened(a) * widened(b); }
    template <class T>
    requires std::is_arithmetic_v<T> || std::same_as<T, Extended> || std::same_as<T, Double>
    friend constexpr Extended operator/(Double a, T b) { return widened(a) / widened(b); }
    template <class T>
    requires std::is_arithmetic_v<T> || std::same_as<T, Extended>
    friend constexpr Extended operator/(T a, Double b) { return widened(a) / widened(b); }
    template <class T>
    requires std::is_arithmetic_v<T> || std::same_as<T, Extended> || std::same_as<T, Double>
    friend constexpr bool operator==(Double a, T b) { return widened(a) == widened(b); }
    template <class T>
    requires std::is_arithmetic_v<T> || std::same_as<T, Extended> || std::same_as<T, Double>
    friend constexpr bool operator<(Double a, T b) { return widened(a) < widened(b); }
    template <class T>
    requires std::is_arithmetic_v<T> || std::same_as<T, Extended> || std::same_as<T, Double>
    friend constexpr bool operator<=(Double a, T b) { return widened(a) <= widened(b); }
    template <class T>
    requires std::is_arithmetic_v<T> || std::same_as<T, Extended> || std::same_as<T, Double>
    friend constexpr bool operator>(Double a, T b) { return widened(a) > widened(b); }
    template <class T>
    requires std::is_arithmetic_v<T> || std::same_as<T, Extended> || std::same_as<T, Double>
    friend constexpr bool operator>=(Double a, T b) { return widened(a) >= widened(b); }

private:
    template <std::size_t N, class... Args>
    friend int print_text(char (&out)[N], const char* format, Args... args);
    template <class T>
    static constexpr T printed(T v) {
        return v;
    }
    static constexpr double printed(Double v) { return v.value_; }

    double value_ = 0.0;
};

template <std::size_t N, class... Args>
int print_text(char (&out)[N], const char* format, Args... args) {
    return std::snprintf(out, N, format, Double::printed(args)...);
}

// A real stored into a 16-bit int: truncated toward zero, low 16 bits kept.
// Callers compute the whole real expression first and convert once.
constexpr int16_t trunc16(Extended v) {
    if (!(v == v)) return 0;  // NaN never comes from the game; keep it defined
    if (v >= 9.2e18 || v <= -9.2e18) return 0;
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
    requires std::is_arithmetic_v<T> || std::same_as<T, Extended> || std::same_as<T, Double>
    constexpr Coord(T v)  // NOLINT(google-explicit-constructor): mirrors C's implicit conversion
        : value_(converted(v)) {}
    constexpr int16_t value() const { return value_; }

private:
    template <class T>
    static constexpr int16_t converted(T v) {
        if constexpr (std::is_integral_v<T>) {
            return wrap16(static_cast<int32_t>(v));
        } else {
            return trunc16(Extended(v));
        }
    }

    int16_t value_;
};
