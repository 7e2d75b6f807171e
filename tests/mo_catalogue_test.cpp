// A compiled catalogue read in place: what msgfmt writes, in either byte
// order, and the same bytes damaged.
#include "messages/mo_catalogue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Messages = std::vector<std::pair<std::string, std::string>>;

// The messages (in byte order, as msgfmt sorts them) laid out as msgfmt
// does: the header, the originals' table, the translations' table, then
// the texts, each ending in a zero; or the texts first and the tables last,
// as a catalogue may have them too, in either order.
enum class Layout { msgfmt, tables_last, translations_table_first };

Bytes compiled(const Messages& messages, bool big_endian = false, Layout layout = Layout::msgfmt) {
    Bytes out;
    // Writes one 32-bit word byte by byte, so the result doesn't depend on the host's own order:
    // 0x950412DE becomes DE 12 04 95, or 95 04 12 DE when big-endian. It grows the buffer as
    // needed.
    auto put = [&out, big_endian](size_t at, uint32_t value) {
        if (out.size() < at + 4) out.resize(at + 4);
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (big_endian ? 24 - 8 * i : 8 * i));
    };
    const uint32_t count = static_cast<uint32_t>(messages.size());
    std::vector<uint32_t> offsets;
    std::string texts;
    // All the originals go in before any translation, so offsets[i] belongs to original i and
    // offsets[count + i] to its translation.
    for (int side = 0; side < 2; ++side) {
        for (const auto& [original, translation] : messages) {
            offsets.push_back(static_cast<uint32_t>(texts.size()));
            texts += side == 0 ? original : translation;
            texts += '\0';
        }
    }
    const bool tables_last = layout != Layout::msgfmt;
    // The header takes 28 bytes and each table 8 per message. Five messages in the msgfmt layout
    // put the originals' table at 28, the translations' at 68 and the texts at 108.
    const uint32_t tables_at = tables_last ? 28 + static_cast<uint32_t>(texts.size()) : 28;
    const uint32_t texts_at = tables_last ? 28 : 28 + 16 * count;
    const uint32_t originals_at = tables_at + (layout == Layout::translations_table_first ? 8 * count : 0);
    const uint32_t translations_at = tables_at + (layout == Layout::translations_table_first ? 0 : 8 * count);
    put(0, 0x950412DE);
    put(4, 0);
    put(8, count);
    put(12, originals_at);
    put(16, translations_at);
    put(20, 0);
    put(24, 0);
    // Full size before the tables and texts are filled in: std::copy below writes into existing
    // bytes and can't grow the vector.
    out.resize(28 + 16 * count + texts.size());
    for (uint32_t i = 0; i < 2 * count; ++i) {
        const std::string& text = i < count ? messages[i].first : messages[i - count].second;
        const uint32_t at = (i < count ? originals_at : translations_at) + 8 * (i % count);
        // The length leaves out the closing zero, though the zero is in the texts; the offset
        // counts from the start of the catalogue.
        put(at, static_cast<uint32_t>(text.size()));
        put(at + 4, texts_at + offsets[i]);
    }
    std::copy(texts.begin(), texts.end(), out.begin() + texts_at);
    return out;
}

// Kept in byte order, which puts the lowercase plural after "ZZZ". The plural's length is given as
// 15 (7 + 1 + 7) because a plain literal would end at its inner zero.
const Messages kMessages = {
    {"Aspect", "縦横比"},
    {"Picture", "画面"},
    {"Untranslated", ""},
    {"ZZZ", "最後"},
    {std::string("one hit\0%d hits", 15), "%d 回"},
};

// Where the length of message `i`'s translation is written (its offset follows).
size_t translation_length_at(size_t i) { return 28 + 8 * kMessages.size() + 8 * i; }

// Bytes beyond a catalogue's end: what lies after it in memory, which it
// must not read.
inline constexpr size_t kWhole = SIZE_MAX;

}  // namespace

// Each case looks up one original in a catalogue that is whole, rearranged, cut short or damaged.
// A cut only shortens the view: the bytes after it stay in the vector, so a reader that ran past
// the end would find the real text and fail the case.
TEST(MoCatalogue, TranslatesWhatReadsWholeAndNothingOfTheRest) {
    const Bytes good = compiled(kMessages);
    // Works on a copy, so one case's damage never reaches another.
    auto damaged = [&good](const std::function<void(Bytes&)>& damage) {
        Bytes bytes = good;
        damage(bytes);
        return bytes;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        size_t size;  // the catalogue's: the bytes after it are none of it
        std::string original;
        std::string translation;  // empty: none
    };
    // These two layouts end in a table, so dropping four bytes removes just the offset of the last
    // message's text: the translation's here, the original's in the other.
    const Bytes tables_last = compiled(kMessages, false, Layout::tables_last);
    const Bytes translations_first = compiled(kMessages, false, Layout::translations_table_first);
    const std::string plural("one hit\0%d hits", 15);
    // The damage is to little-endian words. Setting b[11] to 0x40 makes the count 0x40000005, and
    // eight times that wraps in 32 bits to 40, the true size of a five-message table, so a check
    // done in 32 bits would pass. Cutting 12 bytes takes the last text (7 with its zero) and 5 of
    // the 7 of the "ZZZ" translation. Lowering a length by one leaves a text byte where the
    // closing zero is expected.
    const Case cases[] = {
        {"the first", good, kWhole, "Aspect", "縦横比"},
        {"one in the middle", good, kWhole, "Picture", "画面"},
        {"one after it", good, kWhole, "ZZZ", "最後"},
        {"a plural, the last, by both its forms", good, kWhole, plural, "%d 回"},
        {"a plural's singular alone is another message", good, kWhole, "one hit", ""},
        {"an empty translation is none", good, kWhole, "Untranslated", ""},
        {"a message not there", good, kWhole, "Pictures", ""},
        {"a message before the first", good, kWhole, "A", ""},
        {"written on a big-endian machine", compiled(kMessages, true), kWhole, "Picture", "画面"},
        {"the tables after the texts", tables_last, kWhole, "Picture", "画面"},
        {"... the translations' first", translations_first, kWhole, "Picture", "画面"},
        {"no messages", compiled({}), kWhole, "Picture", ""},
        {"no bytes", good, 0, "Picture", ""},
        {"a header cut short", good, 27, "Picture", ""},
        {"another file's first word", damaged([](Bytes& b) { b[0] = 0x7F; }), kWhole, "Picture", ""},
        {"more messages than the tables hold", damaged([](Bytes& b) { b[8] = 0xFF; }), kWhole, "Picture", ""},
        {"a count whose tables pass 32 bits", damaged([](Bytes& b) { b[11] = 0x40; }), kWhole, "Picture", ""},
        {"the translations' table past the end", damaged([](Bytes& b) { b[18] = 0x10; }), kWhole, "Picture", ""},
        {"the translations' table cut at its last word", tables_last, tables_last.size() - 4, plural, ""},
        {"the originals' table cut at its last word", translations_first, translations_first.size() - 4, plural, ""},
        {"cut in the middle of the texts", good, good.size() - 12, "ZZZ", ""},
        {"... the texts before the cut still read", good, good.size() - 12, "Picture", "画面"},
        {"the last translation's zero past the end", good, good.size() - 1, plural, ""},
        {"a translation longer than the file", damaged([](Bytes& b) { b[translation_length_at(1) + 1] = 0x7F; }),
         kWhole, "Picture", ""},
        {"a translation without its closing zero", damaged([](Bytes& b) { b[translation_length_at(1)] -= 1; }), kWhole,
         "Picture", ""},
        {"an original without its closing zero", damaged([](Bytes& b) { b[28 + 8 * 1] -= 1; }), kWhole, "Picture", ""},
    };
    for (const Case& c : cases) {
        // The min brings kWhole down to the real size, as first() must not be asked for more than
        // the span has.
        const platform::MoCatalogue catalogue(std::span(c.bytes).first(std::min(c.size, c.bytes.size())));
        EXPECT_EQ(std::string(catalogue.find(c.original)), c.translation) << c.what;
        // The same through translate(): the message itself where none.
        if (c.original.find('\0') == std::string::npos) {
            // The plural is left out because a C string would stop at its inner zero and ask for
            // "one hit" instead.
            EXPECT_STREQ(catalogue.translate(c.original.c_str()),
                         c.translation.empty() ? c.original.c_str() : c.translation.c_str())
                << c.what;
        }
    }
    // A catalogue made from no bytes at all can still be searched and finds nothing.
    const platform::MoCatalogue none;
    EXPECT_TRUE(none.find("Picture").empty());
}
