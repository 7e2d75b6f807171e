// The software extended real, operation by operation, against two others:
// the x87 itself (long double on x86) and GNU MPFR at 64 bits with the
// extended exponent range and its denormals. Random operands by the million,
// the hard cases by name, and the game's own sums in lockstep. The same
// checks run once more with ties rounded away from even and must then fail.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "machine/soft_extended.hpp"

namespace {

// An extended real as its 80 bits.
struct Bits {
    uint16_t sign_exponent = 0;
    uint64_t mantissa = 0;
    bool operator==(const Bits&) const = default;

    bool is_nan() const { return (sign_exponent & 0x7FFF) == 0x7FFF && (mantissa << 1) != 0; }
    bool is_finite() const { return (sign_exponent & 0x7FFF) != 0x7FFF; }
};

std::string show(Bits b) {
    char text[40];
    std::snprintf(text, sizeof text, "%04x:%016llx", b.sign_exponent, static_cast<unsigned long long>(b.mantissa));
    return text;
}

template <class Soft>
Soft soft(Bits b) {
    return Soft::from_bits(b.sign_exponent, b.mantissa);
}

template <class Soft>
Bits bits_of(Soft v) {
    return {v.sign_exponent(), v.mantissa()};
}

constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

// The value mantissa * 2^(exponent - 63), which must be an extended normal.
constexpr Bits normal(bool negative, int exponent, uint64_t mantissa) {
    return {static_cast<uint16_t>((negative ? 0x8000 : 0) | (exponent + 16383)), mantissa};
}

enum class Op { add, subtract, multiply, divide };
constexpr std::array kOps = {Op::add, Op::subtract, Op::multiply, Op::divide};
constexpr const char* kOpSigns = "+-*/";

template <class T>
T apply(Op op, T a, T b) {
    switch (op) {
        case Op::add: return a + b;
        case Op::subtract: return a - b;
        case Op::multiply: return a * b;
        case Op::divide: return a / b;
    }
    return a;
}

// ---- the references -------------------------------------------------------

#if LDBL_MANT_DIG == 64
constexpr bool kHaveX87 = true;
long double native(Bits b) {
    long double v = 0;
    std::memcpy(&v, &b.mantissa, 8);
    std::memcpy(reinterpret_cast<char*>(&v) + 8, &b.sign_exponent, 2);
    return v;
}
Bits bits_of(long double v) {
    Bits b;
    std::memcpy(&b.mantissa, &v, 8);
    std::memcpy(&b.sign_exponent, reinterpret_cast<const char*>(&v) + 8, 2);
    return b;
}
Bits x87(Op op, Bits a, Bits b) { return bits_of(apply(op, native(a), native(b))); }
#else
constexpr bool kHaveX87 = false;
Bits x87(Op, Bits, Bits) { return {}; }
#endif

// MPFR at 64 bits over the x87's exponent range: the smallest denormal is
// 2^-16445, the largest finite value just under 2^16384.
class Mpfr {
public:
    Mpfr() {
        mpfr_set_emin(-16444);
        mpfr_set_emax(16384);
        for (auto& v : v_) mpfr_init2(v, 64);
        mpz_init(significand_);
    }
    ~Mpfr() {
        for (auto& v : v_) mpfr_clear(v);
        mpz_clear(significand_);
        mpfr_set_emin(mpfr_get_emin_min());
        mpfr_set_emax(mpfr_get_emax_max());
    }
    Mpfr(const Mpfr&) = delete;
    Mpfr& operator=(const Mpfr&) = delete;

    // a op b, both finite.
    Bits apply(Op op, Bits a, Bits b) {
        load(v_[0], a);
        load(v_[1], b);
        int t = 0;
        switch (op) {
            case Op::add: t = mpfr_add(v_[2], v_[0], v_[1], MPFR_RNDN); break;
            case Op::subtract: t = mpfr_sub(v_[2], v_[0], v_[1], MPFR_RNDN); break;
            case Op::multiply: t = mpfr_mul(v_[2], v_[0], v_[1], MPFR_RNDN); break;
            case Op::divide: t = mpfr_div(v_[2], v_[0], v_[1], MPFR_RNDN); break;
        }
        mpfr_subnormalize(v_[2], t, MPFR_RNDN);
        return store(v_[2]);
    }
    double to_double(Bits a) {
        load(v_[0], a);
        return mpfr_get_d(v_[0], MPFR_RNDN);
    }
    Bits from_double(double d) {
        mpfr_set_d(v_[0], d, MPFR_RNDN);
        return store(v_[0]);
    }
    int compare(Bits a, Bits b) {
        load(v_[0], a);
        load(v_[1], b);
        return mpfr_cmp(v_[0], v_[1]);
    }

private:
    static void load(mpfr_t v, Bits b) {
        const bool negative = (b.sign_exponent & 0x8000) != 0;
        const int biased = b.sign_exponent & 0x7FFF;
        if (biased == 0x7FFF) {
            mpfr_set_inf(v, negative ? -1 : 1);
            return;
        }
        const int exponent = biased == 0 ? -16382 : biased - 16383;
        mpfr_set_uj_2exp(v, b.mantissa, exponent - 63, MPFR_RNDN);
        if (negative) mpfr_neg(v, v, MPFR_RNDN);
    }
    Bits store(mpfr_t v) {
        // An invalid operation: the x87 answers it with its one NaN.
        if (mpfr_nan_p(v)) return {0xFFFF, kIntegerBit | kIntegerBit >> 1};
        const uint16_t sign = mpfr_signbit(v) ? 0x8000 : 0;
        if (mpfr_zero_p(v)) return {sign, 0};
        if (mpfr_inf_p(v)) return {static_cast<uint16_t>(sign | 0x7FFF), kIntegerBit};
        const long scale = mpfr_get_z_2exp(significand_, v);
        mpz_abs(significand_, significand_);
        const uint64_t mantissa = mpz_get_ui(significand_);
        const long exponent = scale + 63;
        if (exponent >= -16382) return {static_cast<uint16_t>(sign | (exponent + 16383)), mantissa};
        return {sign, mantissa >> (-16382 - exponent)};
    }

    std::array<mpfr_t, 3> v_;
    mpz_t significand_;
};

// ---- operands --------------------------------------------------------------

class Operands {
public:
    explicit Operands(uint64_t seed) : random_(seed) {}

    uint64_t bits() { return random_(); }
    int below(int n) { return static_cast<int>(random_() % static_cast<uint64_t>(n)); }

    // A mantissa that rounds interestingly: full, or with a run of low
    // zeros (short significands make exact results and ties), or with long
    // runs of ones and zeros (carries and borrows across the word).
    uint64_t mantissa() {
        uint64_t m = bits();
        switch (below(4)) {
            case 0: break;
            case 1: m &= ~uint64_t{0} << below(64); break;
            case 2: m = below(2) ? m | (~uint64_t{0} >> below(64)) : m & (~uint64_t{0} << below(64)); break;
            case 3: m = (m & 0xFF) << below(56); break;
        }
        return m | kIntegerBit;
    }

    // A finite value with its exponent near `around`: normal, or now and
    // then a denormal or zero.
    Bits finite(int around) {
        const bool negative = below(2) != 0;
        const int pick = below(64);
        if (pick == 0) return {static_cast<uint16_t>(negative ? 0x8000 : 0), 0};
        if (pick == 1) return {static_cast<uint16_t>(negative ? 0x8000 : 0), mantissa() >> (1 + below(63))};
        const int exponent = std::clamp(around, -16382, 16383);
        return normal(negative, exponent, mantissa());
    }

    // Anything the format holds: now and then an infinity or a NaN.
    Bits any(int around) {
        const int pick = below(100);
        const uint16_t sign = below(2) ? 0x8000 : 0;
        if (pick == 0) return {static_cast<uint16_t>(sign | 0x7FFF), kIntegerBit};
        if (pick == 1) return {static_cast<uint16_t>(sign | 0x7FFF), kIntegerBit | (bits() >> 1 | 1)};
        return finite(around);
    }

    // Exponents of a pair: mostly close (alignment, cancellation, carries),
    // sometimes far apart, sometimes at the ends of the range.
    std::pair<int, int> exponents() {
        int a = 0;
        switch (below(8)) {
            case 0: a = -16382 + below(200); break;
            case 1: a = 16383 - below(200); break;
            case 2: a = below(32765) - 16382; break;
            default: a = below(200) - 100; break;
        }
        const int b = below(4) == 0 ? below(32765) - 16382 : a + below(140) - 70;
        return {a, b};
    }

    std::pair<Bits, Bits> pair(bool finite_only) {
        const auto [ea, eb] = exponents();
        if (finite_only) return {finite(ea), finite(eb)};
        return {any(ea), any(eb)};
    }

    double any_double() {
        const uint64_t b = bits();
        switch (below(6)) {
            case 0: return std::bit_cast<double>(b & 0x800FFFFFFFFFFFFF);                         // denormal or zero
            case 1: return std::bit_cast<double>(b | 0x7FF0000000000000);                         // NaN or infinity
            case 2: return std::bit_cast<double>((b & 0x800FFFFFFFFFFFFF) | 0x3FF0000000000000);  // [1, 2)
            default: return std::bit_cast<double>(b);
        }
    }

private:
    std::mt19937_64 random_;
};

// Values that round: ties at the rounding bit, carries into the next binade,
// cancellation, the ends of the range, and the numbers the game computes with.
std::vector<Bits> hard_values() {
    std::vector<Bits> v;
    for (const int e : {0, 1, -1, -63, -64, -65, 63, 64, -16382, -16381, 16383, 16382}) {
        for (const uint64_t m : {kIntegerBit, kIntegerBit | 1, kIntegerBit | 2, kIntegerBit | 3, ~uint64_t{0},
                                 ~uint64_t{0} - 1, kIntegerBit | uint64_t{1} << 62, kIntegerBit | 0xFFFFFFFF,
                                 kIntegerBit | uint64_t{1} << 31, 0xAAAAAAAAAAAAAAAA, 0xFFFFFFFF00000000}) {
            v.push_back(normal(false, e, m));
            v.push_back(normal(true, e, m));
        }
    }
    for (const uint64_t m : {uint64_t{1}, uint64_t{3}, kIntegerBit - 1, kIntegerBit >> 1, uint64_t{0}}) {
        v.push_back({0, m});
        v.push_back({0x8000, m});
    }
    for (const double d : {0.025, 0.4,  0.3,   1.4,   0.02,  0.32,  0.16,  0.36,  0.75,  0.5,   1.5,    1.0,  5.0,
                           12.0,  31.0, 100.0, 105.0, 200.0, 300.0, 350.0, 380.0, 600.0, 640.0, 1e-300, 1e300}) {
        v.push_back(bits_of(SoftExtended(d)));
        v.push_back(bits_of(SoftExtended(-d)));
    }
    for (int level = 0; level <= 200; level += 4) v.push_back(bits_of(SoftExtended(level) / 12));
    v.push_back({0x7FFF, kIntegerBit});
    v.push_back({0xFFFF, kIntegerBit});
    // NaNs, signalling and quiet, each with both signs (of two alike the x87 keeps the positive one).
    for (const uint16_t sign_exponent : {uint16_t{0x7FFF}, uint16_t{0xFFFF}}) {
        v.push_back({sign_exponent, kIntegerBit | 1});
        v.push_back({sign_exponent, kIntegerBit | uint64_t{3} << 61});
    }
    return v;
}

// Tallies where a software result differs from a reference.
class Mismatches {
public:
    void check(Bits got, Bits want, const std::function<std::string()>& what) {
        ++checked_;
        if (got == want) return;
        if (count_++ < 5) examples_ += "\n  " + what() + ": got " + show(got) + ", want " + show(want);
    }
    uint64_t count() const { return count_; }
    uint64_t checked() const { return checked_; }
    std::string report() const {
        return std::to_string(count_) + " of " + std::to_string(checked_) + " differ" + examples_;
    }

private:
    uint64_t count_ = 0;
    uint64_t checked_ = 0;
    std::string examples_;
};

std::string describe(Op op, Bits a, Bits b) { return show(a) + " " + kOpSigns[static_cast<int>(op)] + " " + show(b); }

constexpr int kRandomPairs = 750'000;  // each through the four operations

// Every operation of Soft on the hard values crossed and on random pairs,
// against `reference`.
template <class Soft, class Reference>
Mismatches arithmetic_against(Reference reference, bool finite_only, int random_pairs) {
    Mismatches out;
    const auto run = [&](Bits a, Bits b) {
        for (const Op op : kOps) {
            out.check(bits_of(apply(op, soft<Soft>(a), soft<Soft>(b))), reference(op, a, b),
                      [&] { return describe(op, a, b); });
        }
    };
    const std::vector<Bits> hard = hard_values();
    for (const Bits a : hard) {
        for (const Bits b : hard) {
            if (finite_only && !(a.is_finite() && b.is_finite())) continue;
            run(a, b);
        }
    }
    Operands operands(20261220);
    for (int i = 0; i < random_pairs; ++i) {
        const auto [a, b] = operands.pair(finite_only);
        run(a, b);
    }
    return out;
}

template <class Soft>
Mismatches against_x87(int random_pairs) {
    return arithmetic_against<Soft>(x87, false, random_pairs);
}

template <class Soft>
Mismatches against_mpfr(int random_pairs) {
    Mpfr mpfr;
    return arithmetic_against<Soft>([&](Op op, Bits a, Bits b) { return mpfr.apply(op, a, b); }, true, random_pairs);
}

TEST(SoftExtended, ArithmeticMatchesTheX87BitForBit) {
    if (!kHaveX87) GTEST_SKIP() << "no x87 here";
    const Mismatches m = against_x87<SoftExtended>(kRandomPairs);
    EXPECT_GT(m.checked(), 3'000'000u);
    EXPECT_EQ(m.count(), 0u) << m.report();
}

TEST(SoftExtended, ArithmeticMatchesMpfrAtSixtyFourBits) {
    const Mismatches m = against_mpfr<SoftExtended>(kRandomPairs / 2);
    EXPECT_GT(m.checked(), 1'500'000u);
    EXPECT_EQ(m.count(), 0u) << m.report();
}

// Ties rounded away from zero instead of to even: both references notice,
// in the hard cases and among the random ones alike.
TEST(SoftExtended, TiesRoundedAwayFromEvenAreCaught) {
    using Away = BasicSoftExtended<Ties::away>;
    if (kHaveX87) {
        EXPECT_GT(against_x87<Away>(0).count(), 0u);
        EXPECT_GT(against_x87<Away>(kRandomPairs / 8).count(), against_x87<Away>(0).count());
    }
    EXPECT_GT(against_mpfr<Away>(0).count(), 0u);
    EXPECT_GT(against_mpfr<Away>(kRandomPairs / 8).count(), against_mpfr<Away>(0).count());
    EXPECT_NE(static_cast<double>(Away(1) + std::ldexp(1.0, -53)), 1.0);  // rounds away to 1 + 2^-52
}

// Exact loads of doubles, floats and ints; rounding to double on store; the
// comparisons; truncation toward zero.
TEST(SoftExtended, ConversionsAndComparisonsMatchTheX87) {
    if (!kHaveX87) GTEST_SKIP() << "no x87 here";
#if LDBL_MANT_DIG == 64
    Mismatches m;
    Operands operands(7);
    const std::vector<Bits> hard = hard_values();
    for (int i = 0; i < 300'000; ++i) {
        const double d = operands.any_double();
        m.check(bits_of(SoftExtended(d)), bits_of(static_cast<long double>(d)),
                [&] { return "from double " + show(bits_of(static_cast<long double>(d))); });
        const auto f = static_cast<float>(d);
        m.check(bits_of(SoftExtended(f)), bits_of(static_cast<long double>(f)),
                [&] { return std::string("from float"); });
        const auto i16 = static_cast<int16_t>(operands.bits());
        const auto i32 = static_cast<int32_t>(operands.bits());
        m.check(bits_of(SoftExtended(i16)), bits_of(static_cast<long double>(i16)),
                [&] { return "from " + std::to_string(i16); });
        m.check(bits_of(SoftExtended(i32)), bits_of(static_cast<long double>(i32)),
                [&] { return "from " + std::to_string(i32); });

        const auto [ea, eb] = operands.exponents();
        // Around the double range most of the time, where rounding to double is interesting.
        const Bits a = operands.any(i % 4 == 0 ? ea : ea % 1100);
        const Bits b = i % 2 == 0 ? operands.any(eb % 1100) : a;
        const SoftExtended sa = soft<SoftExtended>(a), sb = soft<SoftExtended>(b);
        const long double na = native(a), nb = native(b);
        const double want = static_cast<double>(na);
        m.check({0, std::bit_cast<uint64_t>(static_cast<double>(sa))}, {0, std::bit_cast<uint64_t>(want)},
                [&] { return "to double " + show(a); });
        const int got_order =
            (sa < sb) | (sa <= sb) << 1 | (sa == sb) << 2 | (sa != sb) << 3 | (sa > sb) << 4 | (sa >= sb) << 5;
        const int want_order =
            (na < nb) | (na <= nb) << 1 | (na == nb) << 2 | (na != nb) << 3 | (na > nb) << 4 | (na >= nb) << 5;
        m.check({0, static_cast<uint64_t>(got_order)}, {0, static_cast<uint64_t>(want_order)},
                [&] { return "comparing " + show(a) + " with " + show(b); });
        if (a.is_finite() && std::fabs(na) < 9.2e18L) {
            m.check({0, static_cast<uint64_t>(static_cast<int64_t>(sa))},
                    {0, static_cast<uint64_t>(static_cast<int64_t>(na))}, [&] { return "truncating " + show(a); });
        }
    }
    for (const Bits a : hard) {
        m.check({0, std::bit_cast<uint64_t>(static_cast<double>(soft<SoftExtended>(a)))},
                {0, std::bit_cast<uint64_t>(static_cast<double>(native(a)))}, [&] { return "to double " + show(a); });
    }
    EXPECT_EQ(m.count(), 0u) << m.report();
#endif
}

TEST(SoftExtended, ConversionsMatchMpfr) {
    Mpfr mpfr;
    Mismatches m;
    Operands operands(11);
    for (int i = 0; i < 200'000; ++i) {
        const double d = operands.any_double();
        if (std::isnan(d)) continue;
        m.check(bits_of(SoftExtended(d)), mpfr.from_double(d), [&] { return "from double"; });
        const Bits a = operands.finite(operands.below(2300) - 1150);
        m.check({0, std::bit_cast<uint64_t>(static_cast<double>(soft<SoftExtended>(a)))},
                {0, std::bit_cast<uint64_t>(mpfr.to_double(a))}, [&] { return "to double " + show(a); });
        const Bits b = operands.finite(operands.below(2300) - 1150);
        const auto order = [](std::partial_ordering o) { return o < 0 ? -1 : o > 0 ? 1 : 0; };
        const int want = mpfr.compare(a, b);
        m.check({0, static_cast<uint64_t>(order(soft<SoftExtended>(a) <=> soft<SoftExtended>(b)))},
                {0, static_cast<uint64_t>(want < 0   ? -1
                                          : want > 0 ? 1
                                                     : 0)},
                [&] { return "comparing " + show(a); });
    }
    EXPECT_EQ(m.count(), 0u) << m.report();
}

// The game's own arithmetic in lockstep: the charge screen's pull and creep
// for every power and many hit patterns, then the flight's division and
// slowing, each value stored at its width as the game stores it.
TEST(SoftExtended, TheGamesSumsMatchTheX87) {
    if (!kHaveX87) GTEST_SKIP() << "no x87 here";
#if LDBL_MANT_DIG == 64
    Mismatches m;
    for (int level = 0; level <= 200; level += 4) {
        for (int every = 1; every <= 9; ++every) {
            for (int launch = 1; launch <= 120; launch += 7) {
                const SoftExtended soft_hiki = SoftExtended(static_cast<double>(level)) / 12;
                const long double hiki = static_cast<long double>(static_cast<double>(level)) / 12;
                SoftExtended sx = 380.0, smodo = 0;
                long double x = 380.0, modo = 0;
                for (int frame = 1; sx < 640 && frame < 1000; ++frame) {
                    if (frame <= launch) {
                        smodo = (380 - sx) * 0.025;
                        modo = (380 - x) * 0.025;
                    }
                    sx = sx + smodo;
                    x = x + modo;
                    if (frame < launch && frame % every == 0) {
                        sx = sx - soft_hiki;
                        x = x - hiki;
                    }
                    if (frame == launch) {
                        smodo = smodo + 5;
                        modo = modo + 5;
                    }
                    m.check(bits_of(sx), bits_of(x), [&] { return "charge x, level " + std::to_string(level); });
                }
                smodo = smodo / 1.4;
                modo = modo / 1.4;
                double sball = 0.0, ball = 0.0;
                while (!(modo <= 0)) {
                    sball = SoftExtended(sball) + smodo;
                    ball = static_cast<long double>(ball) + modo;
                    smodo = smodo - 0.02;
                    modo = modo - 0.02;
                    if (sball >= 640) sball = 0;
                    if (ball >= 640) ball = 0;
                    m.check(bits_of(smodo), bits_of(modo),
                            [&] { return "flight modo, level " + std::to_string(level); });
                    m.check({0, std::bit_cast<uint64_t>(sball)}, {0, std::bit_cast<uint64_t>(ball)},
                            [&] { return "flight x, level " + std::to_string(level); });
                }
            }
        }
    }
    EXPECT_GT(m.checked(), 100'000u);
    EXPECT_EQ(m.count(), 0u) << m.report();
#endif
}

// It is a literal type: the game's constants can be worked out at compile time.
static_assert(SoftExtended(1) + 2 == 3);
static_assert(SoftExtended(380) - 31 < 350.0);
static_assert(static_cast<double>(SoftExtended(1) / 10) == 0.1);
static_assert(static_cast<int64_t>(SoftExtended(-2059) / 10) == -205);

}  // namespace
