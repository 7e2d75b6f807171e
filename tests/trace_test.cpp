// The trace's lines of text: the bytes in hex, then a readable copy in
// UTF-8 that never breaks a line, whatever bytes the game passes; and its
// numbers.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <iterator>
#include <string>

#include "machine/trace.hpp"

namespace {

std::string text_line(const char* text) {
    platform::Trace trace;
    trace.open_memory();
    trace.text(5, -3, text);
    return trace.contents();
}

// A text the game passes and the line the trace writes of it.
struct TextCase {
    const char* text;
    std::string line;
};

template <size_t N>
void expect_lines(const TextCase (&cases)[N]) {
    for (const TextCase& c : cases) EXPECT_EQ(text_line(c.text), c.line) << c.line;
}

}  // namespace

TEST(TraceText, BytesInHexAndTheTextDecodedFromShiftJis) {
    const TextCase cases[] = {
        {"", "outtextxy 5 -3 -\n"},
        {"Score 1", "outtextxy 5 -3 53636f72652031 # Score 1\n"},
        // Double-byte characters, the full-width digits, half-width kana, and
        // 0x5C as a backslash (code page 932, not a yen sign).
        {"\x82\xb3\x82\xa0\x81\x49", "outtextxy 5 -3 82b382a08149 # さあ！\n"},
        {"\x82\x50\x82\x51", "outtextxy 5 -3 82508251 # １２\n"},
        {"\xb1\xb2", "outtextxy 5 -3 b1b2 # ｱｲ\n"},
        {"a\\b", "outtextxy 5 -3 615c62 # a\\b\n"},
    };
    expect_lines(cases);
}

TEST(TraceText, ByteThatIsNoCharacterIsReplacedAndTheRestStillDecoded) {
    const TextCase cases[] = {
        // A lead byte at the end, a lead byte before a byte that cannot
        // follow it, and bytes no character begins with.
        {"a\x82", "outtextxy 5 -3 6182 # a\xEF\xBF\xBD\n"},
        {"\x82"
         "A\x82\xa0",
         "outtextxy 5 -3 824182a0 # \xEF\xBF\xBD"
         "Aあ\n"},
        {"\xfd\xfe\xff"
         "b",
         "outtextxy 5 -3 fdfeff62 # \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
         "b\n"},
    };
    expect_lines(cases);
}

TEST(TraceText, ControlBytesAreMaskedSoEveryCallStaysOneLine) {
    const TextCase cases[] = {
        {"a\nb", "outtextxy 5 -3 610a62 # a?b\n"},
        {"\r\t\x1b[0m", "outtextxy 5 -3 0d091b5b306d # ???[0m\n"},
        {"\x7f\x01", "outtextxy 5 -3 7f01 # ??\n"},
    };
    expect_lines(cases);
}

// Every value as C writes it in decimal, at each count of digits and past
// the ends of 16 and 32 bits.
TEST(TraceNumbers, EachValueInDecimal) {
    platform::Trace trace;
    trace.open_memory();
    const int values[] = {0,     7,      9,      10,    42,    99,      100,     380,         999,    1000,
                          4096,  9999,   10000,  32767, 32768, -1,      -9,      -10,         -999,   -1000,
                          -9999, -10000, -32768, 65535, 99999, 1000000, INT_MAX, INT_MIN + 1, INT_MIN};
    std::string want;
    for (size_t i = 0; i + 4 <= std::size(values); i += 4) {
        trace.call("line", values[i], values[i + 1], values[i + 2], values[i + 3]);
        want += "line " + std::to_string(values[i]) + " " + std::to_string(values[i + 1]) + " " +
                std::to_string(values[i + 2]) + " " + std::to_string(values[i + 3]) + "\n";
    }
    for (const int value : values) {
        trace.call("kbhit", value);
        want += "kbhit " + std::to_string(value) + "\n";
    }
    EXPECT_EQ(trace.contents(), want);
}
