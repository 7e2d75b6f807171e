// The scenes' snprintf writes what C's writes, bytes and count, at every
// room from none to more than enough: each format the game writes every
// frame, and others through C's own.
#include "machine/c_library.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/game.hpp"

namespace {

using Kind = CLibrary::Kind;

// The kind depends on the argument types as well as the text: "%d" is decimal for int16_t but
// other for unsigned.
static_assert(CLibrary::Format<>("plain").kind() == Kind::plain);
static_assert(CLibrary::Format<const char*>("%s").kind() == Kind::string);
static_assert(CLibrary::Format<int, int>("%c%c").kind() == Kind::chars);
static_assert(CLibrary::Format<int16_t>("%d").kind() == Kind::decimal);
static_assert(CLibrary::Format<unsigned>("%d").kind() == Kind::other);
static_assert(CLibrary::Format<double>(" %10f").kind() == Kind::other);
static_assert(CLibrary::Format<int>("%5d").kind() == Kind::other);

// type_identity_t keeps the format out of deduction, so Args come from the values alone and a bare
// literal can convert to the Format.
template <class... Args>
void expect_as_c(CLibrary::Format<std::type_identity_t<Args>...> format, Args... args) {
    // Room stops at 80 in buffers of 96, so at least 16 bytes past it must keep their 'x' and a
    // write beyond the room shows up. Room 0 must change nothing yet still return the count.
    for (size_t room = 0; room <= 80; ++room) {
        char ours[96], c[96];
        std::fill(std::begin(ours), std::end(ours), 'x');
        std::fill(std::begin(c), std::end(c), 'x');
        const int ours_count = CLibrary::snprintf(ours, room, format, args...);
        int c_count = 0;
        if constexpr (sizeof...(Args) == 0) {
            c_count = std::snprintf(c, room, "%s", format.text());  // a plain text: no conversion in it
        } else {
            c_count = std::snprintf(c, room, format.text(), args...);
        }
        ASSERT_EQ(ours_count, c_count) << format.text() << ", room " << room;
        // The explicit size compares all 96 bytes, NULs and untouched 'x' included.
        ASSERT_EQ(std::string(ours, sizeof ours), std::string(c, sizeof c)) << format.text() << ", room " << room;
    }
}

TEST(CLibrary, PlainTexts) {
    expect_as_c("");
    expect_as_c("A");
    expect_as_c("\x83\x58\x83\x79\x81\x5b\x83\x58\x98\x41\x91\xc5\x81\x49");
    expect_as_c("a NUL\0ends it");
    expect_as_c(kRetryQuestion);
}

TEST(CLibrary, Strings) {
    for (const char* text : {"", "z", "\x82\xb3\x82\xe6\x81\x5b\x82\xc8\x82\xe8\x81\x5b\x81\x49", kRetryQuestion,
                             static_cast<const char*>(nullptr)})
        expect_as_c("%s", text);
    char mutable_text[] = "abc";
    expect_as_c("%s", static_cast<char*>(mutable_text));
}

TEST(CLibrary, Characters) {
    // %c keeps the low byte: 0x182 gives 0x82, -1 gives 255, and 256 gives a NUL that still counts
    // as a character.
    for (const int second : {0x4F, 0x58, 0, 255, 256, -1, 0x182, INT_MIN, INT_MAX}) expect_as_c("%c%c", 0x82, second);
    expect_as_c("%c", 'A');
    expect_as_c("%c%c%c", 1, int16_t{-2}, uint8_t{3});
    // Not a run of %c alone: C's own.
    expect_as_c("%c%c!", 0x82, 0x4F);
}

TEST(CLibrary, Decimals) {
    for (const int16_t value : {0, 1, -1, 9, 10, -10, 999, 12345, -32768, 32767}) expect_as_c("%d", value);
    // INT_MIN has no positive counterpart in int, so its digits can't come from a plain negation.
    for (const int value : {INT_MIN, INT_MAX, -7}) expect_as_c("%d", value);
    expect_as_c("%d", true);
    expect_as_c("%d", 'A');
    // Others, through C's own.
    expect_as_c("%d%d", 12, -3);
    // 205.5 becomes 205.500000, already ten wide, so no padding is added; 42 in the next line gets
    // three spaces.
    expect_as_c(" %10f!", 205.5);
    expect_as_c("%5d", int16_t{42});
}

}  // namespace
