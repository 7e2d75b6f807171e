/*
 * Formats printf-style text into a bounded buffer and returns the length the whole text needs.
 * small_vsnprintf walks the format, gathers each conversion's flags, width and precision into a
 * Spec, fetches the argument at its promoted type and passes it on. Integers become digits in
 * put_integer; doubles are expanded to their full decimal digits by exact_digits, cut to the
 * wanted place by round_digits and laid out by put_double. These paths meet in pad_and_put, which
 * needs the text's size before writing so that it can pad on the correct side. Characters go out
 * through one Sink per call, which keeps counting after the buffer is full.
 */
#include "os/small_printf.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform::os {

namespace {

// Where the text goes: as much as fits, and the count of all of it.
struct Sink {
    char* out;
    size_t size;
    size_t count = 0;

    void put(char c) {
        // The last byte is held back for the terminator: with size 4 only indexes 0 to 2 are
        // written. Writing it as count + 1 < size also keeps size 0 from wrapping around, as size
        // - 1 would.
        if (count + 1 < size) out[count] = c;
        ++count;
    }
    void put(const char* s, size_t n) {
        for (size_t i = 0; i < n; ++i) put(s[i]);
    }
    void repeat(char c, size_t n) {
        for (size_t i = 0; i < n; ++i) put(c);
    }
};

enum Flags : unsigned { kLeft = 1, kPlus = 2, kSpace = 4, kAlt = 8, kZero = 16 };

struct Spec {
    unsigned flags = 0;
    size_t width = 0;
    // Kept apart from 0, which is an explicit ".0" or a bare "." and changes the result: no digits
    // for an integer zero, no fraction for a double.
    int precision = -1;  // none
};

// A number's text as pieces: the sign or prefix, zeros, the digits, and
// the rest (point, fraction, exponent) given by `tail`; padded to the width.
void pad_and_put(Sink& sink, const Spec& spec, const char* prefix, size_t prefix_size, size_t body_size,
                 bool zero_pads, auto&& body) {
    // body_size must be exactly the number of characters body() puts, or the field comes out at
    // the wrong width.
    const size_t size = prefix_size + body_size;
    const size_t fill = spec.width > size ? spec.width - size : 0;
    // Spaces go before the sign or prefix, zeros after it: -42 under "%05d" has size 3 and fill 2,
    // giving "-0042". Callers whose text isn't a number pass zero_pads false and get spaces even
    // with the '0' flag.
    if (!(spec.flags & kLeft) && !(zero_pads && (spec.flags & kZero))) sink.repeat(' ', fill);
    sink.put(prefix, prefix_size);
    if (!(spec.flags & kLeft) && zero_pads && (spec.flags & kZero)) sink.repeat('0', fill);
    body();
    if (spec.flags & kLeft) sink.repeat(' ', fill);
}

// Takes the magnitude and the sign apart, so the most negative 64-bit value needs no special case.
// The sign flags count only for d and i.
void put_integer(Sink& sink, Spec spec, uint64_t value, bool negative, char conversion) {
    // The longest case is 64 bits in octal, 22 digits.
    char digits[24];
    size_t n = 0;
    const unsigned base = conversion == 'o' ? 8 : (conversion == 'x' || conversion == 'X' || conversion == 'p') ? 16 : 10;
    const char* symbols = conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    // Digits come lowest first and are written backwards below. Zero yields none here; its "0"
    // comes from the minimum digit count.
    for (uint64_t v = value; v != 0; v /= base) digits[n++] = symbols[v % base];
    char prefix[2];
    size_t prefix_size = 0;
    if (conversion == 'd' || conversion == 'i') {
        if (negative)
            prefix[prefix_size++] = '-';
        else if (spec.flags & kPlus)
            prefix[prefix_size++] = '+';
        else if (spec.flags & kSpace)
            prefix[prefix_size++] = ' ';
    }
    if ((spec.flags & kAlt) && value != 0 && base == 16) {
        prefix[prefix_size++] = '0';
        prefix[prefix_size++] = conversion == 'X' ? 'X' : 'x';
    }
    // The least number of digits: one by default, so zero prints "0", while "%.0d" of zero prints
    // nothing.
    size_t least = spec.precision < 0 ? 1 : static_cast<size_t>(spec.precision);
    if (value == 0 && spec.precision == 0) least = 0;
    size_t zeros = least > n ? least - n : 0;
    // '#' in octal promises a leading zero, added only when precision hasn't already given one: 8
    // prints "010", and zero under "%#.0o" still prints "0".
    if ((spec.flags & kAlt) && base == 8 && zeros == 0 && (n == 0 || digits[n - 1] != '0')) zeros = 1;
    // An explicit precision turns zero padding off: 5 under "%08.3d" is five spaces and "005".
    if (spec.precision >= 0) spec.flags &= ~kZero;
    pad_and_put(sink, spec, prefix, prefix_size, zeros + n, true, [&] {
        sink.repeat('0', zeros);
        for (size_t i = n; i-- > 0;) sink.put(digits[i]);
    });
}

// A finite double's decimal digits, all of them: |x| = digits * 10^-scale,
// the digits without leading zeros ("0" for zero).
struct Exact {
    // The longest expansion of a finite double has 767 significant digits.
    char digits[800];
    size_t size = 0;
    int scale = 0;
};

void exact_digits(double x, Exact& exact) {
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(x), &exponent);
    // frexp's fraction lies in [0.5, 1) with at most 53 significant bits, so scaling by 2^53 gives
    // a whole number and the cast loses nothing.
    uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    // Zero must leave here: the loop below that shifts out low zero bits would never end on it.
    if (mantissa == 0) {
        exact.digits[0] = '0';
        exact.size = 1;
        exact.scale = 0;
        return;
    }
    // An odd mantissa keeps the power, and so the number of multiplications, as small as it can
    // be. 2.5 becomes 5 * 2^-1, then 25 with scale 1.
    while ((mantissa & 1) == 0) {
        mantissa >>= 1;
        ++exponent;
    }
    // mantissa * 2^exponent, as a whole number times 10^-scale: times 2^e,
    // or times 5^-e over 10^-e.
    uint32_t words[90] = {static_cast<uint32_t>(mantissa), static_cast<uint32_t>(mantissa >> 32)};
    size_t used = 2;
    const auto multiply = [&](uint32_t factor) {
        uint64_t carry = 0;
        for (size_t i = 0; i < used; ++i) {
            carry += uint64_t{words[i]} * factor;
            words[i] = static_cast<uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0) words[used++] = static_cast<uint32_t>(carry);
    };
    for (int i = 0; i < std::abs(exponent); ++i) multiply(exponent > 0 ? 2 : 5);
    exact.scale = exponent < 0 ? -exponent : 0;
    // Out in nines of digits, the lowest first.
    char reversed[800];
    size_t n = 0;
    while (used > 0) {
        uint64_t rest = 0;
        // Long division of the whole number by 10^9, top word first. The remainder stays below
        // 10^9, so the shifted value fits 64 bits and each quotient fits its word.
        for (size_t i = used; i-- > 0;) {
            rest = rest << 32 | words[i];
            words[i] = static_cast<uint32_t>(rest / 1'000'000'000);
            rest %= 1'000'000'000;
        }
        while (used > 0 && words[used - 1] == 0) --used;
        // Each round gives nine digits, zeros included, since inner groups need them; the surplus
        // ones at the top are trimmed after the loop.
        for (int d = 0; d < 9; ++d, rest /= 10) reversed[n++] = static_cast<char>('0' + rest % 10);
    }
    while (n > 1 && reversed[n - 1] == '0') --n;
    for (size_t i = 0; i < n; ++i) exact.digits[i] = reversed[n - 1 - i];
    exact.size = n;
}

// The whole number nearest the digits' value over 10^drop, ties to even,
// as its digits (`zeros` more after them when drop is negative).
struct Rounded {
    // Room for all of Exact's digits and one more when a carry lengthens them.
    char digits[802];
    size_t size = 0;
    // Counted rather than stored, so a large precision such as "%.1000f" needs no bigger buffer.
    size_t zeros = 0;

    char at(size_t i) const { return i < size ? digits[i] : '0'; }
    size_t length() const { return size + zeros; }
};

// `drop` is how many low digits to cut. A carry out of the top makes the result one digit longer,
// which put_double reads from length() to correct its exponent.
void round_digits(const Exact& exact, long drop, Rounded& r) {
    if (drop <= 0) {
        std::memcpy(r.digits, exact.digits, exact.size);
        r.size = exact.size;
        r.zeros = static_cast<size_t>(-drop);
        // Zero stays a single digit; put_double supplies the zeros around it.
        if (r.size == 1 && r.digits[0] == '0') r.zeros = 0;
        return;
    }
    r.zeros = 0;
    // More places cut than there are digits means less than a tenth of the last kept unit, so it
    // rounds to zero. With equal counts the value may still reach a half, and goes on to the
    // comparison.
    if (static_cast<size_t>(drop) > exact.size) {
        r.digits[0] = '0';
        r.size = 1;
        return;
    }
    const size_t kept = exact.size - static_cast<size_t>(drop);
    std::memcpy(r.digits, exact.digits, kept);
    r.size = kept;
    // Stands in for the kept part when nothing is kept: it is even, so 0.5 rounds to 0, and it can
    // be raised, so 0.75 rounds to 1.
    if (kept == 0) r.digits[r.size++] = '0';
    const char first = exact.digits[kept];
    bool rest = false;
    for (size_t i = kept + 1; i < exact.size; ++i) rest = rest || exact.digits[i] != '0';
    const bool odd = ((r.digits[r.size - 1] - '0') & 1) != 0;
    // A first cut digit of 5 is a tie only if nothing but zeros follows. 2.5 goes to 2, 3.5 to 4;
    // 0.125 at two places gives 0.12.
    if (first > '5' || (first == '5' && (rest || odd))) {
        size_t i = r.size;
        while (i > 0 && r.digits[i - 1] == '9') r.digits[--i] = '0';
        if (i == 0) {
            // All the digits were nines and are now zeros: "99" rounded up becomes "100".
            std::memmove(r.digits + 1, r.digits, r.size++);
            r.digits[0] = '1';
        } else {
            ++r.digits[i - 1];
        }
    }
}

void put_double(Sink& sink, Spec spec, double x, char conversion) {
    const bool upper = conversion == 'F' || conversion == 'E' || conversion == 'G';
    char prefix[1];
    size_t prefix_size = 0;
    // signbit rather than x < 0, so negative zero keeps its '-'.
    if (std::signbit(x))
        prefix[prefix_size++] = '-';
    else if (spec.flags & kPlus)
        prefix[prefix_size++] = '+';
    else if (spec.flags & kSpace)
        prefix[prefix_size++] = ' ';
    if (!std::isfinite(x)) {
        const char* word = std::isnan(x) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
        pad_and_put(sink, spec, prefix, prefix_size, 3, false, [&] { sink.put(word, 3); });
        return;
    }
    const bool alt = (spec.flags & kAlt) != 0;
    int precision = spec.precision < 0 ? 6 : spec.precision;
    Exact exact;
    Rounded r;
    exact_digits(x, exact);
    // For 1234.5, five digits with scale 1, this is 3; for 0.25 it is -1.
    const long first_power = static_cast<long>(exact.size) - 1 - exact.scale;  // of the first digit
    const bool zero = exact.size == 1 && exact.digits[0] == '0';
    char kind = conversion == 'F' ? 'f' : conversion == 'E' ? 'e' : conversion == 'G' ? 'g' : conversion;
    bool strip = false;
    long power = 0;  // the exponent written, for e
    if (kind == 'g') {
        if (precision == 0) precision = 1;
        // The exponent %e would write with precision - 1.
        round_digits(exact, static_cast<long>(exact.size) - precision, r);
        // Rounding can raise the power, so it is read from the rounded length: 999999.5 under "%g"
        // rounds to 1000000, seven digits for a precision of 6, so the power is 6 and the e form
        // is chosen. Zero has no padded length and is set apart.
        long x_power = zero ? 0 : first_power + static_cast<long>(r.length()) - precision;
        if (precision > x_power && x_power >= -4) {
            kind = 'f';
            // Turns significant digits into places after the point: 0.5 has power -1, so 6 becomes
            // 6, and stripping then leaves "0.5". The number is rounded again from the exact
            // digits, not from the result above.
            precision = static_cast<int>(precision - 1 - x_power);
        } else {
            kind = 'e';
            precision -= 1;
        }
        strip = !alt;
    }
    if (kind == 'e') {
        round_digits(exact, static_cast<long>(exact.size) - 1 - precision, r);
        // A carry adds one: 9.5 under "%.0e" rounds to "10", length 2, and prints "1e+01".
        power = zero ? 0 : first_power + static_cast<long>(r.length()) - 1 - precision;
    } else {
        round_digits(exact, static_cast<long>(exact.scale) - precision, r);
    }
    // The digits to write: for f, the integer part and `precision` after the
    // point; for e, one, then `precision` after it.
    const size_t total = r.length();
    size_t lead = 0;  // zeros before the digits, for f
    size_t whole = 1;
    if (kind == 'f') {
        // Makes sure one digit stands before the point: 0.0625 under "%.3f" rounds to "62", gets
        // two zeros in front and prints "0.062".
        if (total < static_cast<size_t>(precision) + 1) lead = static_cast<size_t>(precision) + 1 - total;
        whole = total + lead - static_cast<size_t>(precision);
    }
    size_t fraction = static_cast<size_t>(precision);
    // Only fraction digits are dropped, so the zeros of a whole 100 stay.
    if (strip) {
        while (fraction > 0) {
            const size_t i = whole + fraction - 1;  // in lead + digits
            if ((i < lead ? '0' : r.at(i - lead)) != '0') break;
            --fraction;
        }
    }
    const bool point = fraction > 0 || alt;
    char exponent_text[8];
    size_t exponent_size = 0;
    if (kind == 'e') {
        exponent_text[exponent_size++] = upper ? 'E' : 'e';
        exponent_text[exponent_size++] = power < 0 ? '-' : '+';
        char d[6];
        size_t n = 0;
        // At least two exponent digits, as in "e+05"; a double's power needs three at most.
        for (long p = power < 0 ? -power : power; p != 0 || n < 2; p /= 10) d[n++] = static_cast<char>('0' + p % 10);
        while (n > 0) exponent_text[exponent_size++] = d[--n];
    }
    pad_and_put(sink, spec, prefix, prefix_size, whole + (point ? 1 : 0) + fraction + exponent_size, true, [&] {
        const auto digit = [&](size_t i) { return i < lead ? '0' : r.at(i - lead); };
        for (size_t i = 0; i < whole; ++i) sink.put(digit(i));
        if (point) sink.put('.');
        for (size_t i = 0; i < fraction; ++i) sink.put(digit(whole + i));
        sink.put(exponent_text, exponent_size);
    });
}

}  // namespace

// Returns the full length even when the buffer cuts the text, so a result of `size` or more tells
// the caller it was cut.
int small_vsnprintf(char* out, size_t size, const char* format, va_list args) {
    Sink sink{out, size};
    for (const char* f = format; *f != '\0'; ++f) {
        if (*f != '%') {
            sink.put(*f);
            continue;
        }
        ++f;
        Spec spec;
        for (;; ++f) {
            if (*f == '-')
                spec.flags |= kLeft;
            else if (*f == '+')
                spec.flags |= kPlus;
            else if (*f == ' ')
                spec.flags |= kSpace;
            else if (*f == '#')
                spec.flags |= kAlt;
            else if (*f == '0')
                spec.flags |= kZero;
            else
                break;
        }
        if (*f == '*') {
            const int w = va_arg(args, int);
            // A negative '*' width means left alignment at its absolute value.
            if (w < 0) spec.flags |= kLeft;
            spec.width = static_cast<size_t>(w < 0 ? -static_cast<long>(w) : w);
            ++f;
        } else {
            for (; *f >= '0' && *f <= '9'; ++f) spec.width = spec.width * 10 + static_cast<size_t>(*f - '0');
        }
        if (*f == '.') {
            ++f;
            if (*f == '*') {
                spec.precision = va_arg(args, int);
                // A negative '*' precision counts as none given.
                if (spec.precision < 0) spec.precision = -1;
                ++f;
            } else {
                spec.precision = 0;
                for (; *f >= '0' && *f <= '9'; ++f) spec.precision = spec.precision * 10 + (*f - '0');
            }
        }
        if (spec.flags & kLeft) spec.flags &= ~kZero;
        if (spec.flags & kPlus) spec.flags &= ~kSpace;
        int length = 0;  // 'H' hh, 'h', 'l', 'q' ll, 'z', 'j', 't', 'L'
        // The doubled letters must be tried first, or "hh" would be taken as 'h' and the second
        // letter as the conversion.
        if (f[0] == 'h' && f[1] == 'h') {
            length = 'H';
            f += 2;
        } else if (f[0] == 'l' && f[1] == 'l') {
            length = 'q';
            f += 2;
        } else if (*f == 'h' || *f == 'l' || *f == 'z' || *f == 'j' || *f == 't' || *f == 'L') {
            length = *f++;
        }
        const char c = *f;
        switch (c) {
            case 'd':
            case 'i': {
                int64_t v = 0;
                if (length == 'q' || length == 'j')
                    v = va_arg(args, long long);
                else if (length == 'l')
                    v = va_arg(args, long);
                else if (length == 'z' || length == 't')
                    v = static_cast<int64_t>(va_arg(args, ptrdiff_t));
                else
                    v = va_arg(args, int);
                // Narrow types arrive promoted to int and are cut back here: 300 under "%hhd"
                // prints 44.
                if (length == 'H') v = static_cast<signed char>(v);
                if (length == 'h') v = static_cast<short>(v);
                // Negating as unsigned gives the right magnitude for the lowest int64_t too, where
                // signed negation would overflow.
                put_integer(sink, spec, v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v), v < 0, c);
                break;
            }
            case 'u':
            case 'o':
            case 'x':
            case 'X': {
                uint64_t v = 0;
                if (length == 'q' || length == 'j')
                    v = va_arg(args, unsigned long long);
                else if (length == 'l')
                    v = va_arg(args, unsigned long);
                else if (length == 'z' || length == 't')
                    v = va_arg(args, size_t);
                else
                    v = va_arg(args, unsigned);
                if (length == 'H') v = static_cast<unsigned char>(v);
                if (length == 'h') v = static_cast<unsigned short>(v);
                put_integer(sink, spec, v, false, c);
                break;
            }
            case 'p': {
                spec.flags |= kAlt;
                // Two hex digits for each byte of a pointer, at the least: with 4-byte pointers,
                // 42 prints "0x0000002a". A null pointer prints its zeros without "0x", as
                // put_integer gives no prefix to zero.
                spec.precision = std::max(spec.precision, static_cast<int>(2 * sizeof(void*)));
                put_integer(sink, spec, reinterpret_cast<uintptr_t>(va_arg(args, void*)), false, 'p');
                break;
            }
            case 'c': {
                const char ch = static_cast<char>(va_arg(args, int));
                pad_and_put(sink, spec, nullptr, 0, 1, false, [&] { sink.put(ch); });
                break;
            }
            case 's': {
                const char* s = va_arg(args, const char*);
                if (s == nullptr) s = "(null)";
                // The precision is tested before s[n] is read, so an array without a terminator
                // works if the precision bounds it.
                size_t n = 0;
                while ((spec.precision < 0 || n < static_cast<size_t>(spec.precision)) && s[n] != '\0') ++n;
                pad_and_put(sink, spec, nullptr, 0, n, false, [&] { sink.put(s, n); });
                break;
            }
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G': {
                // The argument must be taken at the type it was passed with, or the ones after it
                // would be read wrongly.
                const double v = length == 'L' ? static_cast<double>(va_arg(args, long double)) : va_arg(args, double);
                put_double(sink, spec, v, c);
                break;
            }
            case '%':
                sink.put('%');
                break;
            default:  // nothing the program writes
                // The format ended inside a conversion: step back so that the loop's ++f lands on
                // the terminator and not past it.
                if (c == '\0') --f;
                break;
        }
    }
    // After the text if it fits, else in the last byte: "abcdef" with size 4 leaves "abc" and
    // returns 6. Size 0 leaves `out` untouched.
    if (size > 0) out[std::min(sink.count, size - 1)] = '\0';
    return static_cast<int>(sink.count);
}

}  // namespace platform::os
