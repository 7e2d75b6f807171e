#include "program/decimal.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

namespace {

// A whole number of any size, 32 bits a word, the lowest first.
using Big = std::vector<uint32_t>;

void multiply_add(Big& n, uint32_t factor, uint32_t addend) {
    uint64_t carry = addend;
    for (uint32_t& word : n) {
        carry += uint64_t{word} * factor;
        word = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
    if (carry != 0) n.push_back(static_cast<uint32_t>(carry));
}

int bit_length(const Big& n) {
    for (size_t i = n.size(); i-- > 0;) {
        if (n[i] != 0) return static_cast<int>(i) * 32 + 32 - __builtin_clz(n[i]);
    }
    return 0;
}

void shift_left(Big& n, int bits) {
    n.insert(n.begin(), static_cast<size_t>(bits / 32), 0);
    const int part = bits % 32;
    if (part == 0) return;
    uint32_t carry = 0;
    for (uint32_t& word : n) {
        const uint32_t next = word >> (32 - part);
        word = word << part | carry;
        carry = next;
    }
    if (carry != 0) n.push_back(carry);
}

void halve(Big& n) {
    for (size_t i = 0; i < n.size(); ++i) n[i] = n[i] >> 1 | (i + 1 < n.size() ? n[i + 1] << 31 : 0);
}

// a >= b.
bool at_least(const Big& a, const Big& b) {
    for (size_t i = std::max(a.size(), b.size()); i-- > 0;) {
        const uint32_t x = i < a.size() ? a[i] : 0;
        const uint32_t y = i < b.size() ? b[i] : 0;
        if (x != y) return x > y;
    }
    return true;
}

// a -= b, with a >= b.
void subtract(Big& a, const Big& b) {
    int64_t borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int64_t d = int64_t{a[i]} - (i < b.size() ? b[i] : 0) - borrow;
        borrow = d < 0;
        a[i] = static_cast<uint32_t>(d);
    }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Digits enough for any double: a point halfway between two has at most 767
// significant ones, so a number cut after 800 with a 1 standing for the rest
// rounds as the whole one does.
constexpr size_t kKeptDigits = 800;

}  // namespace

bool read_decimal(std::string_view text, double& out) {
    std::string digits;    // significant, the first not 0
    int64_t exponent = 0;  // of the last digit
    bool any = false;
    size_t i = 0;
    for (bool point = false;; ++i) {
        if (i < text.size() && text[i] == '.' && !point) {
            point = true;
            continue;
        }
        if (i == text.size() || !is_digit(text[i])) break;
        any = true;
        if (!digits.empty() || text[i] != '0') digits.push_back(text[i]);
        if (point) --exponent;
    }
    if (!any) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (i == text.size()) return false;
        int64_t e = 0;
        for (; i < text.size() && is_digit(text[i]); ++i) e = std::min<int64_t>(e * 10 + (text[i] - '0'), 1'000'000);
        exponent += negative ? -e : e;
    }
    if (i != text.size()) return false;

    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    const int64_t magnitude = static_cast<int64_t>(digits.size()) + exponent;  // 10^(magnitude-1) <= value
    if (digits.empty() || magnitude < -330) {
        out = 0;
        return true;
    }
    if (magnitude > 310) return false;
    if (digits.size() > kKeptDigits) {
        exponent += static_cast<int64_t>(digits.size() - kKeptDigits) - 1;
        digits.resize(kKeptDigits);
        digits.push_back('1');  // the rest, none of it 0 (trailing zeros went above)
    }

    // value = n / m, worked out as q * 2^-shift with q of 55 or 56 bits and
    // `rest` whether anything is left below it.
    Big n{0};
    for (char c : digits) multiply_add(n, 10, static_cast<uint32_t>(c - '0'));
    Big m{1};
    for (int64_t k = 0; k < (exponent < 0 ? -exponent : exponent); ++k) multiply_add(exponent < 0 ? m : n, 10, 0);
    const int shift = 55 - (bit_length(n) - bit_length(m));
    if (shift > 0) shift_left(n, shift);
    if (shift < 0) shift_left(m, -shift);
    shift_left(m, 55);
    uint64_t q = 0;
    for (int bit = 55; bit >= 0; --bit) {
        if (at_least(n, m)) {
            subtract(n, m);
            q |= uint64_t{1} << bit;
        }
        halve(m);
    }
    const bool rest = bit_length(n) != 0;

    // To 53 bits, or fewer below the smallest normal double.
    int dropped = 64 - __builtin_clzll(q) - 53;
    int lowest = dropped - shift;  // the power of two of the kept last bit
    if (lowest < -1074) {
        dropped += -1074 - lowest;
        lowest = -1074;
    }
    if (dropped > 56) {
        out = 0;
        return true;
    }
    uint64_t kept = q >> dropped;
    const uint64_t below = q & ((uint64_t{1} << dropped) - 1);
    const uint64_t half = uint64_t{1} << (dropped - 1);
    if (below > half || (below == half && (rest || (kept & 1) != 0))) ++kept;
    out = std::ldexp(static_cast<double>(kept), lowest);
    return std::isfinite(out);
}

}  // namespace platform
