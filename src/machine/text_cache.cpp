/*
 * Keeps decoded texts in 64 sets of four slots, so a text drawn again costs a lookup and an OR.
 * find() hashes the bytes, searches one set and, on a miss, gives the least recently used slot to
 * the new text. Only its width is measured then; the strip waits for draw() and the trace words
 * for trace_words(). Any later find() may hand a slot to another text, which still() detects by
 * the id.
 */
#include "machine/text_cache.hpp"

#include <algorithm>
#include <cstring>

#include "machine/font.hpp"
#include "machine/trace.hpp"

namespace platform {

namespace {

// Every cell of the text into the strip, the first `shift` pixels in.
int draw_strip(std::string_view bytes, int shift, uint8_t (*strip)[TextCache::kStripBytes]) {
    for (int r = 0; r < TextCache::kStripRows; ++r) std::memset(strip[r], 0, TextCache::kStripBytes);
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = s + bytes.size();
    int p = shift;
    while (s < end) {
        const SjisChar c = decode_sjis(s);
        if (c.glyph != nullptr) {
            // Glyph rows are left-aligned in 16 bits: a width of 8 keeps 0xFF00.
            const auto keep = static_cast<uint16_t>(0xFFFFu << (16 - c.width));
            const int byte = p >> 3;
            // The window starts at the byte holding p: p = 13 gives byte 1 and up = 11, so five
            // clear bits precede the row and 16 pixels reach into a third byte.
            const int up = 16 - (p & 7);
            for (int r = 0; r < TextCache::kStripRows; ++r) {
                const uint32_t window = static_cast<uint32_t>(c.glyph[r] & keep) << up;
                strip[r][byte] |= static_cast<uint8_t>(window >> 24);
                strip[r][byte + 1] |= static_cast<uint8_t>(window >> 16);
                strip[r][byte + 2] |= static_cast<uint8_t>(window >> 8);
            }
        }
        s += c.bytes;
        p += c.width;
    }
    return p;
}

// The pixels of every cell of the text.
int measure(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = s + bytes.size();
    int width = 0;
    while (s < end) {
        const SjisChar c = decode_sjis(s);
        s += c.bytes;
        width += c.width;
    }
    return width;
}

}  // namespace

TextCache::TextCache() : slots_(std::make_unique<Text[]>(kSets * kWays)) { words_.reserve(sizeof(Text::trace_)); }

uint64_t TextCache::hash(const char* text, size_t& length) {
    // Stopping one past the limit is enough to tell that a text is too long.
    length = strnlen(text, kMaxBytes + 1);
    // Eight bytes at a time, the last word filled out with zeros.
    uint64_t h = 0x9E3779B97F4A7C15u ^ length;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, text + i, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDu;
        h ^= h >> 29;
    }
    if (i < length) {
        uint64_t word = 0;
        std::memcpy(&word, text + i, length - i);
        h = (h ^ word) * 0xFF51AFD7ED558CCDu;
        h ^= h >> 29;
    }
    return h ^ (h >> 32);
}

TextCache::Text* TextCache::find(const char* text) {
    size_t length = 0;
    const uint64_t h = hash(text, length);
    if (length > static_cast<size_t>(kMaxBytes)) return nullptr;
    return find({text, length}, h);
}

TextCache::Text* TextCache::find(std::string_view bytes, uint64_t h) {
    Text* set = &slots_[(h % kSets) * kWays];
    Text* oldest = set;
    for (int w = 0; w < kWays; ++w) {
        Text& t = set[w];
        // An id of 0 marks a slot never filled; its zeroed fields must not match.
        if (t.id_ != 0 && t.hash_ == h && t.bytes() == bytes) {
            t.used_ = ++uses_;
            return &t;
        }
        // Unfilled slots have used_ 0, below any filled one, so they go first.
        if (t.used_ < oldest->used_) oldest = &t;
    }
    Text& t = *oldest;
    t.hash_ = h;
    t.id_ = ++ids_;
    t.used_ = ++uses_;
    t.length_ = bytes.size();
    std::memcpy(t.bytes_, bytes.data(), bytes.size());
    t.bytes_[bytes.size()] = '\0';
    t.width_ = measure(bytes);
    // The strip and trace words still belong to the slot's former text; these two values force
    // both to be made again.
    t.strip_shift_ = -1;
    t.trace_length_ = 0;
    return &t;
}

std::string_view TextCache::trace_words(Text& text) {
    if (text.trace_length_ == 0) {
        words_.clear();
        append_text_words(words_, text.bytes());
        words_ += '\n';
        text.trace_length_ = words_.size();
        // Fits: 128 bytes give at most 640 characters, plus four for " # " and the line's end.
        std::memcpy(text.trace_, words_.data(), words_.size());
    }
    return {text.trace_, text.trace_length_};
}

void TextCache::draw(Page& page, int x, int y, Text& text) {
    if (y <= -kStripRows || y >= kScreenHeight || text.width_ == 0) return;
    const int shift = x & 7;
    if (shift != text.strip_shift_) {
        draw_strip(text.bytes(), shift, text.strip_);
        text.strip_shift_ = shift;
        text.strip_bytes_ = (shift + text.width_ + 7) / 8;
    }
    const int start = x >> 3;  // arithmetic shift: floor for negative x
    // With x = -3, shift is 5 and start is -1, so the strip's byte 0 lies off the page and copying
    // begins at byte 1.
    const int first_byte = std::max(0, -start);
    const int end_byte = std::min(text.strip_bytes_, kRowBytes - start);
    if (first_byte >= end_byte) return;
    const int first_row = std::max(0, -y);
    const int end_row = std::min(kStripRows, kScreenHeight - y);
    for (int r = first_row; r < end_row; ++r) {
        or_bytes(page.row(y + r) + start + first_byte, text.strip_[r] + first_byte, end_byte - first_byte);
    }
}

}  // namespace platform
