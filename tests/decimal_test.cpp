// The page's reading of a decimal number (fps=) against the native build's
// std::from_chars: the same double, bit for bit, or the same refusal.
#include "program/decimal.hpp"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// from_chars's reading of the whole text, as read_decimal gives it: false
// when it does not read all of it or the value is too large.
bool reference(const std::string& text, double& out) {
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (end != text.data() + text.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // Beyond the largest double, or below the smallest: strtod's 0 then.
        out = std::strtod(text.c_str(), nullptr);
        return std::isfinite(out);
    }
    return ec == std::errc() && std::isfinite(out);
}

void expect_same(const std::string& text) {
    double want = -1;
    double got = -2;
    const bool want_ok = reference(text, want);
    const bool got_ok = platform::read_decimal(text, got);
    ASSERT_EQ(got_ok, want_ok) << text;
    if (want_ok) {
        ASSERT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want)) << text << ": " << got;
    }
}

TEST(Decimal, ReadsAsFromCharsDoes) {
    const char* cases[] = {
        // What the page's fps= is given.
        "60",
        "56.42",
        "56.4241",
        "1",
        "1000",
        "59.94",
        "75",
        "144.0",
        "0.5e2",
        "5642e-2",
        ".5",
        "1.",
        "01",
        "000.000100e+7",
        // Not numbers, or not wholly.
        "",
        ".",
        "e5",
        "1e",
        "1e+",
        "1e-",
        "1.5e-3.2",
        "1..5",
        "1e5e5",
        "1-2",
        "+1",
        "-1",
        "1 ",
        " 1",
        "0x10",
        "inf",
        "nan",
        "1,5",
        // Halfway between two doubles, and just either side of it.
        "9007199254740993",
        "9007199254740993.0000000000000000000001",
        "9007199254740992.9999999999999999999",
        "9007199254740995",
        "1.00000000000000011102230246251565404236316680908203125",
        "1.00000000000000011102230246251565404236316680908203124",
        "1.00000000000000011102230246251565404236316680908203126",
        // Hard ones of the literature.
        "1e23",
        "8.98846567431158e307",
        "2.2250738585072011e-308",
        "2.2250738585072012e-308",
        "4.9406564584124654e-324",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "1e-400",
        "1e-324",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.7976931348623159e308",
        "1e309",
        "1e400",
        "1e1000000000000000000000",
        "1e-1000000000000000000000",
        "0e1000000",
        "0.0",
        "0",
        "179769313486231580793728971405301e276",
        // More digits than a double could need.
        "1000.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
        "0.99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999",
    };
    for (const char* text : cases) expect_same(text);
}

TEST(Decimal, ReadsRandomNumbersAsFromCharsDoes) {
    // Numbers of the page's range and of every range: up to 30 digits, a
    // point anywhere, an exponent or none; and doubles written exactly
    // enough, at their halfway points and one unit either side.
    std::mt19937_64 random(98);
    for (int n = 0; n < 200'000; ++n) {
        std::string text;
        const int length = 1 + static_cast<int>(random() % 30);
        for (int i = 0; i < length; ++i) text.push_back(static_cast<char>('0' + random() % 10));
        if (random() % 2) text.insert(random() % (text.size() + 1), 1, '.');
        if (random() % 2) {
            text += 'e';
            text += std::to_string(static_cast<int>(random() % 700) - 350);
        }
        expect_same(text);
    }
    for (int n = 0; n < 20'000; ++n) {
        const double value = std::bit_cast<double>(random() & 0x7fef'ffff'ffff'ffff);
        const double next = std::nextafter(value, HUGE_VAL);
        char text[64];
        // The halfway point exactly needs up to 767 digits; 40 are enough to
        // stand near it on either side.
        const double middle = value / 2 + next / 2;
        for (double v : {value, middle, next}) {
            const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 25).ptr;
            expect_same(std::string(text, end));
        }
    }
}

// The exact decimal of the point halfway between `value` and the next
// double up (at most 767 significant digits), in scientific form.
std::string halfway(double value) {
    mpfr_t x;
    mpfr_init2(x, 1200);
    mpfr_set_d(x, value, MPFR_RNDN);
    mpfr_add_d(x, x, std::nextafter(value, HUGE_VAL), MPFR_RNDN);
    mpfr_div_2ui(x, x, 1, MPFR_RNDN);
    mpfr_exp_t exponent = 0;
    char* digits = mpfr_get_str(nullptr, &exponent, 10, 1100, x, MPFR_RNDN);
    std::string text = std::string(digits, 1) + "." + (digits + 1) + "e" + std::to_string(exponent - 1);
    mpfr_free_str(digits);
    mpfr_clear(x);
    return text;
}

TEST(Decimal, ReadsHalfwayPointsOfAnyLengthAsFromCharsDoes) {
    // Ties to even, and a tie with anything more rounds up; past 800 digits
    // too (a subnormal's halfway point is hundreds of digits long).
    std::mt19937_64 random(1998);
    std::vector<double> values{
        0x1p-1074, 0x1p-1073, 0x1.8p-1073, 0x1p-1022, 1, 56.42, 60, 1000, 0x1.fffffffffffffp1023 / 2};
    for (int n = 0; n < 3000; ++n) values.push_back(std::bit_cast<double>(random() & 0x7fef'ffff'ffff'ffff));
    for (double value : values) {
        const std::string tie = halfway(value);
        const size_t e = tie.find('e');
        // A hair below: the last digit not 0 one less, then 900 nines.
        const size_t last = tie.find_last_not_of('0', e - 1);
        std::string below = tie.substr(0, last) + static_cast<char>(tie[last] - 1) + (last == 0 ? "." : "") +
                            std::string(900, '9') + tie.substr(e);
        expect_same(tie);
        expect_same(below);
        expect_same(tie.substr(0, e) + std::string(900, '0') + "1" + tie.substr(e));
    }
}

}  // namespace
