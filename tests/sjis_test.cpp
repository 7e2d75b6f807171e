// The built-in Shift-JIS table reads every text as this machine's iconv
// reads code page 932: each byte alone, each pair, and random strings with
// broken sequences, which become U+FFFD one byte at a time.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <random>
#include <string>

#include "machine/sjis.hpp"

namespace {

// The text through iconv, a byte that starts no character replaced and skipped.
std::string iconv_utf8(const std::string& text) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot read CP932");
    std::string out;
    std::string in_copy = text;
    char* in = in_copy.data();
    size_t in_left = in_copy.size();
    while (in_left > 0) {
        char chunk[256];
        char* o = chunk;
        size_t o_left = sizeof chunk;
        const size_t r = iconv(cd, &in, &in_left, &o, &o_left);
        out.append(chunk, static_cast<size_t>(o - chunk));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out += "\xEF\xBF\xBD";
            ++in;
            --in_left;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

std::string table_utf8(const std::string& text) {
    std::string out;
    platform::append_as_utf8(out, text);
    return out;
}

TEST(ShiftJis, EveryByteAndEveryPairReadsAsIconvReadsThem) {
    int differ = 0;
    for (int a = 1; a < 256; ++a) {
        const std::string one(1, static_cast<char>(a));
        differ += table_utf8(one) != iconv_utf8(one);
        for (int b = 1; b < 256; ++b) {
            const std::string two{static_cast<char>(a), static_cast<char>(b)};
            if (table_utf8(two) != iconv_utf8(two) && differ++ < 5) ADD_FAILURE() << std::hex << a << " " << b;
        }
    }
    EXPECT_EQ(differ, 0);
}

TEST(ShiftJis, RandomTextsWithBrokenSequencesReadAsIconvReadsThem) {
    std::mt19937 random(98);
    // Mostly lead bytes, second bytes and half-width kana, where reading can go wrong.
    const std::string bytes = "\x81\x82\x83\x88\x98\x9f\xe0\xea\xfc\xfd\x80\xa0\x40\x7e\x7f\x5c\xa1\xdf\x41\x20";
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        const int length = 1 + static_cast<int>(random() % 9);
        for (int i = 0; i < length; ++i) {
            text += random() % 4 == 0 ? static_cast<char>(1 + random() % 255) : bytes[random() % bytes.size()];
        }
        ASSERT_EQ(table_utf8(text), iconv_utf8(text)) << n;
    }
}

TEST(ShiftJis, TheGamesTextsReadAsJapanese) {
    EXPECT_EQ(table_utf8("\x82\xb3\x82\xa0\x81\x41\x83\x58\x83\x79\x81\x5b\x83\x58"), "さあ、スペース");
    EXPECT_EQ(table_utf8("\x82\xa2\x82\xe6-\x81\x84 \\~\xb1"), "いよ-＞ \\~ｱ");
    EXPECT_EQ(table_utf8("\x82"), "\xEF\xBF\xBD");  // a lead byte at the end
}

}  // namespace
