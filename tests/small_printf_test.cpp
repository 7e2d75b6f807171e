// The page's vsnprintf against the C library's: the same text and count for
// the conversions the program writes, and for numbers of every size.
#include "os/small_printf.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace {

// Returns the count and the text joined as "count:text", so that one string comparison checks
// both.
std::string small(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    const int n = platform::os::small_vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return std::to_string(n) + ":" + text;
}

// Has the same shape as small, so a difference can only come from the formatter. Each wrapper
// starts its own va_list, since a variadic function cannot pass its "..." on.
std::string libc(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return std::to_string(n) + ":" + text;
}

// The arguments are expanded twice, so they must have no side effects.
#define EXPECT_SAME(...) EXPECT_EQ(small(__VA_ARGS__), libc(__VA_ARGS__))

TEST(SmallPrintf, WritesTheProgramsFormatsAsTheCLibraryDoes) {
    EXPECT_SAME("plain text, no conversion");
    EXPECT_SAME("%s and %s", "this", "");
    EXPECT_SAME("[%5s|%-5s|%.2s|%-8.3s]", "ab", "ab", "abcdef", "abcdef");
    EXPECT_SAME("%c%c", 0x82, 0x4F + 3);
    EXPECT_SAME("%d %d %d %i", 0, -1, 32767, INT32_MIN);
    EXPECT_SAME("[%5d|%-5d|%05d|%+d|% d|%.3d|%5.3d|%.0d]", 42, 42, -42, 42, 42, 7, -7, 0);
    EXPECT_SAME("%u %llu %zu %lu", 4000000000u, 18446744073709551615ull, size_t{12345}, 99ul);
    // The length modifiers narrow the promoted int: 300 becomes 44 as a char, 70000 becomes 4464
    // as a short.
    EXPECT_SAME("%hhd %hd %hhu %hu", 300, 70000, 300, 70000);
    EXPECT_SAME("scan:0x%02x %x %X %#x %#o %o %08x", 5u, 255u, 255u, 255u, 8u, 0u, 0xabcu);
    EXPECT_SAME("100%% %s", "sure");
    EXPECT_SAME("[%*d|%-*d|%.*f]", 6, 1, 6, 1, 3, 2.5);
    EXPECT_SAME("%f %f %f %f", 0.0, -0.0, 1.0, -1.5);
    EXPECT_SAME("%10f|%-12f|%012f|%+f|% f", 3.25, 3.25, -3.25, 3.25, 3.25);
    // 0.125 and 0.375 are exact ties and go to the even digit, 0.12 and 0.38; 2.675 is stored
    // slightly below the tie and gives 2.67.
    EXPECT_SAME("%.2f %.2f %.2f %.2f %.0f %.0f %.0f %#.0f", 0.125, 0.375, 2.675, 1.005, 0.5, 1.5, 2.5, 2.0);
    EXPECT_SAME("%f %e %g", 1e300, 1e300, 1e300);
    EXPECT_SAME("%f %e %g %.17g", 5e-324, 5e-324, 5e-324, 5e-324);
    // With six significant digits %g turns to an exponent below 0.0001 and from 1000000 up, so
    // 0.00001 and 1234567.0 switch.
    EXPECT_SAME("%g %g %g %g %g %g %g", 60.0, 56.42, 0.0001, 0.00001, 123456.0, 1234567.0, 100000.0);
    EXPECT_SAME("%#g %G %E %.3e %.0e %#.0e", 60.0, 1e-10, 12345.678, 9.9995, 5.0, 5.0);
    EXPECT_SAME("%f %F %e %g %5f %-6f|", INFINITY, -INFINITY, NAN, -NAN, INFINITY, NAN);
    EXPECT_SAME("%Lf %Lg", static_cast<long double>(0.1), static_cast<long double>(2.5));
}

TEST(SmallPrintf, CutsAtTheSizeAndCountsTheWhole) {
    char text[8] = "XXXXXXX";
    const auto cut = [&](size_t size, const char* format, ...) {
        va_list args;
        va_start(args, format);
        const int n = platform::os::small_vsnprintf(text, size, format, args);
        va_end(args);
        return n;
    };
    EXPECT_EQ(cut(4, "%s", "abcdef"), 6);
    EXPECT_STREQ(text, "abc");
    // Size 0 must leave the buffer untouched, so the text of the call before is still there.
    EXPECT_EQ(cut(0, "%d", 12345), 5);
    EXPECT_STREQ(text, "abc");
}

TEST(SmallPrintf, WritesDoublesOfEverySizeAsTheCLibraryDoes) {
    std::mt19937_64 random(98);
    const char* formats[] = {"%f", "%.2f", "%10f", "%g", "%e", "%.0f", "%.1f", "%.3g", "%.10e", "%.17g", "%.20f", "%#.4g",
                             "%.1g", "%+.5e"};
    for (int n = 0; n < 60'000; ++n) {
        double v = 0;
        switch (n % 4) {
            // The mask clears the lowest exponent bit, so the exponent is never all ones and no
            // infinity or NaN comes up.
            case 0: v = std::bit_cast<double>(random() & 0xffef'ffff'ffff'ffff); break;  // any size
            case 1: v = static_cast<double>(random() % 2'000'000) / 1000.0 - 1000; break;  // the game's
            // Multiples of 1/64 are exact in binary, so 0.125 is a true tie at two places.
            case 2: v = static_cast<double>(random() % 100'000) / 64.0; break;  // ties at some places
            // A 53-bit integer scaled by 2^-120 to 2^79.
            default: v = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 120);
        }
        for (const char* format : formats) ASSERT_EQ(small(format, v), libc(format, v)) << format << " " << v;
    }
}

}  // namespace
