// The game's texts, each decoded once: the game writes most of its texts
// into one buffer, again every frame, so a text is known by its bytes, not by
// where they are. A text kept here has its cells drawn once into a strip of
// 16 rows, ORed onto the page as it stands, and its trace line's text part
// written once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "machine/raster.hpp"

namespace platform {

class TextCache {
public:
    // The longest text kept; a longer one is drawn cell by cell each time.
    static constexpr int kMaxBytes = 128;
    // Every cell is at most 8 pixels a byte, so a kept text and its shift
    // within a byte fit, with two bytes over for the last cell's window.
    static constexpr int kStripBytes = (kMaxBytes * 8 + 7) / 8 + 1 + 2;
    static constexpr int kStripRows = 16;

    class Text {
    public:
        std::string_view bytes() const { return {bytes_, length_}; }
        // Bumped each time a slot takes a text: equal ids, equal texts.
        uint64_t id() const { return id_; }
        // The pixels of all its cells.
        int width() const { return width_; }

    private:
        friend class TextCache;
        uint64_t hash_ = 0;
        uint64_t id_ = 0;
        uint64_t used_ = 0;
        size_t length_ = 0;
        int width_ = 0;
        int strip_shift_ = -1;  // the shift the strip is drawn at; -1: none yet
        int strip_bytes_ = 0;
        size_t trace_length_ = 0;    // 0: not written yet
        char bytes_[kMaxBytes + 1];  // and a NUL: a lead byte last reads it
        uint8_t strip_[kStripRows][kStripBytes];
        char trace_[kMaxBytes * 5 + 8];  // hex, " # ", up to 3 bytes a byte, "\n"
    };

    TextCache();

    // The kept text with the bytes of `text` (up to its NUL), decoded now if
    // it is new; null when it is too long to keep.
    Text* find(const char* text);
    // The same for the bytes of a text already measured.
    Text* find(std::string_view bytes, uint64_t hash);
    // Where a text is kept, and the text with id `id` there, or null when
    // that slot holds another text now.
    uint16_t slot_of(const Text& text) const { return static_cast<uint16_t>(&text - slots_.get()); }
    Text* still(uint16_t slot, uint64_t id) { return slots_[slot].id_ == id ? &slots_[slot] : nullptr; }

    // The trace's words for the text after its coordinates (see
    // append_text_words) and the line's end, written the first time they
    // are asked for.
    std::string_view trace_words(Text& text);

    // ORs the text's cells onto `page` with the top-left corner of the first
    // at (x, y), clipped at every edge, exactly as draw_text draws them.
    static void draw(Page& page, int x, int y, Text& text);

    // The hash find() keys texts by; length is set to the bytes before the
    // NUL, or to kMaxBytes + 1 when there are more.
    static uint64_t hash(const char* text, size_t& length);

private:
    static constexpr int kSets = 64;
    static constexpr int kWays = 4;

    std::unique_ptr<Text[]> slots_;
    std::string words_;  // room to write trace words in, kept
    uint64_t ids_ = 0;
    uint64_t uses_ = 0;
};

}  // namespace platform
