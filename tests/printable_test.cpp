// What the program's messages show of the bytes they quote.
#include "messages/printable.hpp"

#include <gtest/gtest.h>

TEST(Printable, InvisibleBytesAreWrittenAsHexAndVisibleTextStays) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"plain 'text' 0-9 ~", "plain 'text' 0-9 ~"},
        {"スペース.keys", "スペース.keys"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        // The byte-order mark, zero-width space and joiner, a direction mark.
        {"\xEF\xBB\xBF"
         "10",
         "\\xef\\xbb\\xbf10"},
        {"a\xE2\x80\x8B"
         "b\xE2\x80\x8D"
         "c\xE2\x80\x8F",
         "a\\xe2\\x80\\x8bb\\xe2\\x80\\x8dc\\xe2\\x80\\x8f"},
        // Control bytes, DEL and a C1 control.
        {"a\tb\nc\x1b[0m\x7f", "a\\x09b\\x0ac\\x1b[0m\\x7f"},
        {"\xC2\x85", "\\xc2\\x85"},
        // Bytes that are no part of a UTF-8 character: a Shift-JIS text, a
        // cut sequence, an overlong form, a surrogate, past U+10FFFF.
        {"\x82\xa0", "\\x82\\xa0"},
        {"\xE3\x82", "\\xe3\\x82"},
        {"\xC0\xAF", "\\xc0\\xaf"},
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {std::string("a\0b", 3), "a\\x00b"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::printable(c.text), c.shown) << c.shown;
}
