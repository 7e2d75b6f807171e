// The x87's 80-bit extended real in software, for CPUs that have no x87: the
// same bits (sign, 15-bit exponent biased by 16383, 64-bit significand with
// its integer bit), and each operation rounded as the x87 rounds it at its
// power-on settings: to 64 bits, to nearest with ties to even, over the
// extended exponent range with denormals and infinities.
//
// It offers what the game does with its reals and no more: + - * / and the
// comparisons, against its own kind and against ints, floats and doubles
// (which convert exactly first, as the x87 loads them); exact conversion from
// those; rounding to double on store; truncation toward zero to an integer.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>

// std::bit_cast where the standard library has it; the compiler's own
// builtin where it does not yet (emscripten 3.1.6's libc++).
template <class To, class From>
constexpr To bits_as(const From& from) {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

// How a result exactly halfway between two neighbours rounds. The x87 rounds
// to even; the other way exists so the checks can show they would notice.
enum class Ties { to_even, away };

template <class T>
concept ExactlyExtended = std::integral<T> || std::same_as<T, float> || std::same_as<T, double>;

template <Ties kTies = Ties::to_even>
class BasicSoftExtended {
public:
    constexpr BasicSoftExtended() = default;  // +0

    template <std::integral I>
    constexpr BasicSoftExtended(I v) {  // NOLINT(google-explicit-constructor): as C converts
        const bool negative = v < 0;
        const uint64_t magnitude = negative ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        *this = rounded(negative, 0, magnitude);
    }

    constexpr BasicSoftExtended(float v)  // NOLINT(google-explicit-constructor)
        : BasicSoftExtended(static_cast<double>(v)) {}

    constexpr BasicSoftExtended(double v) {  // NOLINT(google-explicit-constructor)
        const uint64_t bits = bits_as<uint64_t>(v);
        const bool negative = (bits >> 63) != 0;
        const int biased = static_cast<int>(bits >> 52) & 0x7FF;
        const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
        if (biased == 0x7FF) {
            // Infinity, or a NaN made quiet, its payload kept at the top.
            const uint64_t quiet = fraction == 0 ? 0 : kQuietBit;
            *this = from_bits(sign_bit(negative) | kMaxBiased, kIntegerBit | quiet | fraction << 11);
        } else if (biased == 0) {
            *this = rounded(negative, -1074, fraction);  // zero or a double denormal
        } else {
            *this = from_bits(sign_bit(negative) | static_cast<uint16_t>(biased - 1023 + kBias),
                              kIntegerBit | fraction << 11);
        }
    }

    // Rounding to double, as a store to a double variable does.
    constexpr operator double() const {  // NOLINT(google-explicit-constructor)
        const uint64_t sign = static_cast<uint64_t>(negative()) << 63;
        const int biased = sign_exponent_ & kMaxBiased;
        if (biased == kMaxBiased) {
            const uint64_t quiet = is_nan() ? uint64_t{1} << 51 : 0;
            return bits_as<double>(sign | uint64_t{0x7FF} << 52 | quiet | (mantissa_ & ~kIntegerBit) >> 11);
        }
        if (mantissa_ == 0) return bits_as<double>(sign);
        // Normalised to the significand's top bit; the double's own denormals
        // take the bits below 2^-1074 into the rounding.
        const int top = std::countl_zero(mantissa_);
        const int exponent = exponent_of(biased) - top;
        const uint64_t significand = mantissa_ << top;
        const int shift = 11 + (exponent < -1022 ? -1022 - exponent : 0);
        uint64_t kept = shift_rounded(significand, shift);
        int stored = exponent < -1022 ? 0 : exponent + 1023;
        if (stored == 0) return bits_as<double>(sign | kept);  // a carry here makes it normal by itself
        if (kept >> 53 != 0) {
            kept >>= 1;
            ++stored;
        }
        if (stored >= 0x7FF) return bits_as<double>(sign | uint64_t{0x7FF} << 52);
        return bits_as<double>(sign | static_cast<uint64_t>(stored) << 52 | (kept & ((uint64_t{1} << 52) - 1)));
    }

    // Truncated toward zero. Only for values of magnitude below 2^63.
    explicit constexpr operator int64_t() const {
        const int biased = sign_exponent_ & kMaxBiased;
        const int exponent = exponent_of(biased);
        if (mantissa_ == 0 || exponent < 0) return 0;
        const auto magnitude = static_cast<int64_t>(mantissa_ >> (63 - exponent));
        return negative() ? -magnitude : magnitude;
    }

    // The 80 bits as the x87 stores them: the sign and exponent word, the significand.
    static constexpr BasicSoftExtended from_bits(uint16_t sign_exponent, uint64_t mantissa) {
        BasicSoftExtended v;
        v.sign_exponent_ = sign_exponent;
        v.mantissa_ = mantissa;
        return v;
    }
    constexpr uint16_t sign_exponent() const { return sign_exponent_; }
    constexpr uint64_t mantissa() const { return mantissa_; }

    friend constexpr BasicSoftExtended operator+(BasicSoftExtended a, BasicSoftExtended b) { return sum(a, b, false); }
    friend constexpr BasicSoftExtended operator-(BasicSoftExtended a, BasicSoftExtended b) { return sum(a, b, true); }
    friend constexpr BasicSoftExtended operator*(BasicSoftExtended a, BasicSoftExtended b) { return product(a, b); }
    friend constexpr BasicSoftExtended operator/(BasicSoftExtended a, BasicSoftExtended b) { return quotient(a, b); }
    friend constexpr std::partial_ordering operator<=>(BasicSoftExtended a, BasicSoftExtended b) {
        return compare(a, b);
    }
    friend constexpr bool operator==(BasicSoftExtended a, BasicSoftExtended b) { return compare(a, b) == 0; }

    // Mixed operands: the other one loads exactly, then the operation runs.
    template <ExactlyExtended T>
    friend constexpr BasicSoftExtended operator+(BasicSoftExtended a, T b) {
        return a + BasicSoftExtended(b);
    }
    template <ExactlyExtended T>
    friend constexpr BasicSoftExtended operator+(T a, BasicSoftExtended b) {
        return BasicSoftExtended(a) + b;
    }
    template <ExactlyExtended T>
    friend constexpr BasicSoftExtended operator-(BasicSoftExtended a, T b) {
        return a - BasicSoftExtended(b);
    }
    template <ExactlyExtended T>
    friend constexpr BasicSoftExtended operator-(T a, BasicSoftExtended b) {
        return BasicSoftExtended(a) - b;
    }
    template <ExactlyExtended T>
    friend constexpr BasicSoftExtended operator*(BasicSoftExtended a, T b) {
        return a * BasicSoftExtended(b);
    }
    template <ExactlyExtended T>
    friend constexpr BasicSoftExtended operator*(T a, BasicSoftExtended b) {
        return BasicSoftExtended(a) * b;
    }
    template <ExactlyExtended T>
    friend constexpr BasicSoftExtended operator/(BasicSoftExtended a, T b) {
        return a / BasicSoftExtended(b);
    }
    template <ExactlyExtended T>
    friend constexpr BasicSoftExtended operator/(T a, BasicSoftExtended b) {
        return BasicSoftExtended(a) / b;
    }
    template <ExactlyExtended T>
    friend constexpr std::partial_ordering operator<=>(BasicSoftExtended a, T b) {
        return compare(a, BasicSoftExtended(b));
    }
    template <ExactlyExtended T>
    friend constexpr bool operator==(BasicSoftExtended a, T b) {
        return compare(a, BasicSoftExtended(b)) == 0;
    }

private:
    using Wide = unsigned __int128;

    static constexpr int kBias = 16383;
    static constexpr uint16_t kMaxBiased = 0x7FFF;
    static constexpr int kMinExponent = 1 - kBias;  // of the normals; the denormals share it
    static constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
    static constexpr uint64_t kQuietBit = uint64_t{1} << 62;
    // What the x87 answers to an invalid operation: the negative quiet NaN.
    static constexpr uint16_t kIndefiniteSignExponent = 0xFFFF;
    static constexpr uint64_t kIndefiniteMantissa = kIntegerBit | kQuietBit;

    static constexpr uint16_t sign_bit(bool negative) { return negative ? 0x8000 : 0; }
    // The power of two of the significand's top bit, for a finite value.
    static constexpr int exponent_of(int biased) { return biased == 0 ? kMinExponent : biased - kBias; }

    constexpr bool negative() const { return (sign_exponent_ & 0x8000) != 0; }
    constexpr bool is_special() const { return (sign_exponent_ & kMaxBiased) == kMaxBiased; }
    constexpr bool is_nan() const { return is_special() && (mantissa_ & ~kIntegerBit) != 0; }
    constexpr bool is_infinite() const { return is_special() && (mantissa_ & ~kIntegerBit) == 0; }
    constexpr bool is_zero() const { return !is_special() && mantissa_ == 0; }
    constexpr int exponent() const { return exponent_of(sign_exponent_ & kMaxBiased); }
    constexpr BasicSoftExtended negated() const { return from_bits(sign_exponent_ ^ 0x8000, mantissa_); }

    static constexpr BasicSoftExtended zero(bool negative) { return from_bits(sign_bit(negative), 0); }
    static constexpr BasicSoftExtended infinity(bool negative) {
        return from_bits(sign_bit(negative) | kMaxBiased, kIntegerBit);
    }
    static constexpr BasicSoftExtended indefinite() { return from_bits(kIndefiniteSignExponent, kIndefiniteMantissa); }

    // A NaN operand passes on made quiet; of two, the larger significand (a
    // quiet one over a signalling one), and of two alike the positive one.
    static constexpr BasicSoftExtended propagated_nan(BasicSoftExtended a, BasicSoftExtended b) {
        const bool take_b =
            !a.is_nan() || (b.is_nan() && (b.mantissa_ > a.mantissa_ || (b.mantissa_ == a.mantissa_ && !b.negative())));
        const BasicSoftExtended pick = take_b ? b : a;
        return from_bits(pick.sign_exponent_, pick.mantissa_ | kQuietBit);
    }

    static constexpr int leading_zeros(Wide v) {
        const auto high = static_cast<uint64_t>(v >> 64);
        return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<uint64_t>(v));
    }

    // v shifted right by `shift` bits and rounded to nearest; the result may
    // carry into one bit more than v >> shift has.
    template <class U>
    static constexpr U shift_rounded(U v, int shift) {
        constexpr int kBits = static_cast<int>(sizeof(U) * 8);
        if (shift == 0) return v;
        if (shift > kBits) return 0;  // below half the last place
        const U kept = shift == kBits ? U{0} : v >> shift;
        const U rest = shift == kBits ? v : v & ((U{1} << shift) - 1);
        const U half = U{1} << (shift - 1);
        const bool up = kTies == Ties::to_even ? rest > half || (rest == half && (kept & 1) != 0) : rest >= half;
        return kept + (up ? 1 : 0);
    }

    // The value significand * 2^scale, rounded to the extended format.
    static constexpr BasicSoftExtended rounded(bool negative, int scale, Wide significand) {
        if (significand == 0) return zero(negative);
        const int top = leading_zeros(significand);
        significand <<= top;
        int exponent = scale + 127 - top;  // of the top bit, now bit 127
        int shift = 64;
        if (exponent < kMinExponent) {
            // A denormal: fewer bits of the significand stay, the rest round.
            shift += kMinExponent - exponent;
            exponent = kMinExponent;
        }
        Wide kept = shift_rounded(significand, shift);
        if (kept >> 64 != 0) {  // rounded up into the next binade
            kept >>= 1;
            ++exponent;
        }
        const auto mantissa = static_cast<uint64_t>(kept);
        if ((mantissa & kIntegerBit) == 0) return from_bits(sign_bit(negative), mantissa);  // still denormal
        if (exponent > kBias) return infinity(negative);
        return from_bits(sign_bit(negative) | static_cast<uint16_t>(exponent + kBias), mantissa);
    }

    static constexpr BasicSoftExtended sum(BasicSoftExtended a, BasicSoftExtended b, bool subtract) {
        if (a.is_nan() || b.is_nan()) return propagated_nan(a, b);
        if (subtract) b = b.negated();
        if (a.is_infinite() || b.is_infinite()) {
            if (a.is_infinite() && b.is_infinite() && a.negative() != b.negative()) return indefinite();
            return a.is_infinite() ? a : b;
        }
        if (a.is_zero() && b.is_zero()) return zero(a.negative() && b.negative());
        // a the larger in magnitude; b aligned to it, what falls off kept sticky.
        if ((b.sign_exponent_ & kMaxBiased) > (a.sign_exponent_ & kMaxBiased) ||
            ((b.sign_exponent_ & kMaxBiased) == (a.sign_exponent_ & kMaxBiased) && b.mantissa_ > a.mantissa_)) {
            const BasicSoftExtended t = a;
            a = b;
            b = t;
        }
        const int distance = a.exponent() - b.exponent();
        const Wide big = Wide{a.mantissa_} << 63;
        Wide small = Wide{b.mantissa_} << 63;
        if (distance >= 127) {
            small = small != 0 ? 1 : 0;
        } else if (distance > 0) {
            const Wide lost = small & ((Wide{1} << distance) - 1);
            small = (small >> distance) | (lost != 0 ? 1 : 0);
        }
        const int scale = a.exponent() - 126;
        if (a.negative() == b.negative()) return rounded(a.negative(), scale, big + small);
        if (big == small) return zero(false);  // exact cancellation gives +0
        return rounded(a.negative(), scale, big - small);
    }

    static constexpr BasicSoftExtended product(BasicSoftExtended a, BasicSoftExtended b) {
        if (a.is_nan() || b.is_nan()) return propagated_nan(a, b);
        const bool negative = a.negative() != b.negative();
        if (a.is_infinite() || b.is_infinite()) {
            if (a.is_zero() || b.is_zero()) return indefinite();
            return infinity(negative);
        }
        return rounded(negative, a.exponent() - 63 + b.exponent() - 63, Wide{a.mantissa_} * b.mantissa_);
    }

    static constexpr BasicSoftExtended quotient(BasicSoftExtended a, BasicSoftExtended b) {
        if (a.is_nan() || b.is_nan()) return propagated_nan(a, b);
        const bool negative = a.negative() != b.negative();
        if (a.is_infinite()) return b.is_infinite() ? indefinite() : infinity(negative);
        if (b.is_infinite()) return zero(negative);
        if (b.is_zero()) return a.is_zero() ? indefinite() : infinity(negative);
        if (a.is_zero()) return zero(negative);
        // Both significands normalised, so the quotient of a's shifted by 64
        // has 64 or 65 bits; two more quotient bits and the remainder's
        // stickiness settle the rounding.
        const int a_top = std::countl_zero(a.mantissa_);
        const int b_top = std::countl_zero(b.mantissa_);
        const uint64_t divisor = b.mantissa_ << b_top;
        const Wide dividend = Wide{a.mantissa_ << a_top} << 64;
        const Wide first = dividend / divisor;
        const Wide rest = (dividend % divisor) << 2;
        const Wide next = rest / divisor;
        const bool sticky = rest % divisor != 0;
        const int scale = (a.exponent() - a_top) - (b.exponent() - b_top) - 66;
        return rounded(negative, scale, (first << 2 | next) | (sticky ? 1 : 0));
    }

    static constexpr std::partial_ordering compare(BasicSoftExtended a, BasicSoftExtended b) {
        if (a.is_nan() || b.is_nan()) return std::partial_ordering::unordered;
        if (a.is_zero() && b.is_zero()) return std::partial_ordering::equivalent;
        if (a.negative() != b.negative()) {
            return a.negative() ? std::partial_ordering::less : std::partial_ordering::greater;
        }
        // Same sign: the magnitudes order as the exponent and significand do.
        const auto magnitude = [](BasicSoftExtended v) {
            return Wide{static_cast<uint16_t>(v.sign_exponent_ & kMaxBiased)} << 64 | v.mantissa_;
        };
        const Wide ma = magnitude(a);
        const Wide mb = magnitude(b);
        if (ma == mb) return std::partial_ordering::equivalent;
        return (ma < mb) != a.negative() ? std::partial_ordering::less : std::partial_ordering::greater;
    }

    uint64_t mantissa_ = 0;
    uint16_t sign_exponent_ = 0;
};

using SoftExtended = BasicSoftExtended<>;
