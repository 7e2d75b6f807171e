// The C library's snprintf as the game calls it, to put together the text
// of a drawing call. Every format the game writes is a literal, so each is
// looked at once, as the program is compiled: the ones the game writes every
// frame (plain text, "%s", a run of "%c", "%d") are written here directly,
// byte for byte what C's snprintf writes, and any other goes to C's own.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

class CLibrary {
public:
    // What a format is: text alone, "%s", a run of "%c", "%d", or another.
    enum class Kind { plain, string, chars, decimal, other };

    // A format and what it is, for the arguments Args.
    template <class... Args>
    class Format {
    public:
        template <std::size_t N>
        consteval Format(const char (&text)[N])  // NOLINT(google-explicit-constructor): a literal, as C takes it
            : text_(text), kind_(kind_of(text)) {
            while (text[length_] != '\0') ++length_;
        }
        constexpr const char* text() const { return text_; }
        constexpr Kind kind() const { return kind_; }
        // The bytes of a plain text, up to its NUL.
        constexpr std::size_t length() const { return length_; }

    private:
        // An argument that C's varargs pass as an int, as %c and %d take it.
        template <class T>
        static constexpr bool kAnInt = std::is_integral_v<T>&& std::is_same_v<decltype(+std::declval<T>()), int>;
        template <class T>
        static constexpr bool kAString = std::is_convertible_v<T, const char*> && !std::is_integral_v<T>;

        static consteval bool is(const char* text, const char* pattern) {
            std::size_t i = 0;
            for (; pattern[i] != '\0'; ++i)
                if (text[i] != pattern[i]) return false;
            return text[i] == '\0';
        }
        static consteval Kind kind_of(const char* text) {
            bool conversions = false;
            for (std::size_t i = 0; text[i] != '\0'; ++i) conversions = conversions || text[i] == '%';
            constexpr std::size_t n = sizeof...(Args);
            if (!conversions) {
                if (n != 0) arguments_with_no_conversion_to_take_them();
                return Kind::plain;
            }
            // A format with conversions and no arguments ("%%" alone) is
            // left out: C's own would be called with a format it cannot check.
            if (n == 0) conversions_with_no_arguments();
            if constexpr (n == 1) {
                using T = std::remove_cv_t<std::tuple_element_t<0, std::tuple<Args...>>>;
                if (kAString<T> && is(text, "%s")) return Kind::string;
                if (kAnInt<T> && is(text, "%d")) return Kind::decimal;
            }
            if ((kAnInt<Args> && ...)) {
                std::size_t i = 0;
                while (text[2 * i] == '%' && text[2 * i + 1] == 'c') ++i;
                if (i == n && text[2 * i] == '\0') return Kind::chars;
            }
            return Kind::other;
        }

        // Not constexpr, and never defined: a format that calls one of
        // these does not compile, and the name says why.
        static void arguments_with_no_conversion_to_take_them();
        static void conversions_with_no_arguments();

        const char* text_;
        Kind kind_;
        std::size_t length_ = 0;
    };

    // snprintf, as C's writes it.
    template <class... Args>
    static int snprintf(char* out, std::size_t size, Format<std::type_identity_t<Args>...> format, Args... args) {
        switch (format.kind()) {
            case Kind::plain: return put(out, size, format.text(), format.length());
            case Kind::string:
                if constexpr (sizeof...(Args) == 1 && (std::is_convertible_v<Args, const char*> && ...)) {
                    const char* text = (args, ...);
                    // A null text as glibc's, musl's and MinGW's print it.
                    if (text == nullptr) text = "(null)";
                    return put(out, size, text, std::strlen(text));
                }
                break;
            case Kind::chars:
                if constexpr ((std::is_integral_v<Args> && ...)) {
                    const char bytes[] = {static_cast<char>(static_cast<unsigned char>(args))...};
                    return put(out, size, bytes, sizeof bytes);
                }
                break;
            case Kind::decimal:
                if constexpr (sizeof...(Args) == 1 && (std::is_integral_v<Args> && ...)) {
                    char digits[16];
                    const int value = (static_cast<int>(args), ...);
                    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
                    return put(out, size, digits, static_cast<std::size_t>(end.ptr - digits));
                }
                break;
            case Kind::other: break;
        }
        if constexpr (sizeof...(Args) == 0) {
            return put(out, size, format.text(), format.length());  // never: a plain text, as above
        } else {
            return std::snprintf(out, size, format.text(), args...);
        }
    }

private:
    // `length` bytes, cut to the room less the NUL, and the NUL after them.
    static int put(char* out, std::size_t size, const char* bytes, std::size_t length) {
        if (size > 0) {
            const std::size_t n = std::min(length, size - 1);
            std::memcpy(out, bytes, n);
            out[n] = '\0';
        }
        return static_cast<int>(length);
    }
};
