/*
 * Looks messages up in a gettext catalogue held in memory, without copying its strings. The
 * constructor checks the header and both tables' bounds; when a check fails the count stays zero
 * and lookups find nothing. A lookup halves the sorted originals, then takes the translation at
 * the same index. What it finds points into the caller's bytes, which must outlive it.
 */
#include "messages/mo_catalogue.hpp"

#include <cstring>

namespace platform {

namespace {

// The first word of a catalogue, as written on a machine of either byte order.
inline constexpr uint32_t kMagic = 0x950412DE;
inline constexpr uint32_t kMagicSwapped = 0xDE120495;
inline constexpr size_t kHeaderBytes = 28;

}  // namespace

MoCatalogue::MoCatalogue(std::span<const uint8_t> bytes) : bytes_(bytes) {
    if (bytes_.size() < kHeaderBytes) return;
    // Read while swapped_ is still false, so the magic itself shows whether later words need
    // swapping.
    const uint32_t magic = word(0);
    if (magic != kMagic && magic != kMagicSwapped) return;
    swapped_ = magic == kMagicSwapped;
    const size_t count = word(8);
    const size_t originals = word(12);
    const size_t translations = word(16);
    // Each table holds a length and an offset for every message.
    const size_t table_bytes = count * 8;
    // Comparing the offset first keeps the subtraction from wrapping. In 100 bytes, a table for 5
    // messages (40 bytes) may start at 60 but not at 61.
    if (originals > bytes_.size() || bytes_.size() - originals < table_bytes || translations > bytes_.size() ||
        bytes_.size() - translations < table_bytes) {
        return;
    }
    count_ = count;
    originals_ = originals;
    translations_ = translations;
}

uint32_t MoCatalogue::word(size_t at) const {
    uint32_t w = 0;
    std::memcpy(&w, bytes_.data() + at, sizeof w);
    return swapped_ ? __builtin_bswap32(w) : w;
}

const char* MoCatalogue::string_at(size_t table, size_t entry, size_t& length) const {
    length = word(table + entry * 8);
    const size_t offset = word(table + entry * 8 + 4);
    // msgfmt ends every string with a zero beyond its length.
    if (offset > bytes_.size() || bytes_.size() - offset <= length || bytes_[offset + length] != 0) return nullptr;
    return reinterpret_cast<const char*>(bytes_.data() + offset);
}

std::string_view MoCatalogue::find(std::string_view original) const {
    // msgfmt writes the originals in byte order.
    size_t low = 0, high = count_;
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        size_t length = 0;
        const char* at = string_at(originals_, mid, length);
        if (at == nullptr) return {};
        const std::string_view here(at, length);
        // string_view compares bytes as unsigned, which matches the table's order for UTF-8 too.
        if (here < original) {
            low = mid + 1;
        } else if (original < here) {
            high = mid;
        } else {
            const char* translation = string_at(translations_, mid, length);
            if (translation == nullptr) return {};
            return {translation, length};
        }
    }
    return {};
}

const char* MoCatalogue::translate(const char* english) const {
    const std::string_view translated = find(english);
    // data() serves as a C string because string_at has checked the closing zero.
    return translated.empty() ? english : translated.data();
}

}  // namespace platform
