#include "backends/libretro/mo_catalogue.hpp"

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
    const uint32_t magic = word(0);
    if (magic != kMagic && magic != kMagicSwapped) return;
    swapped_ = magic == kMagicSwapped;
    const size_t count = word(8);
    const size_t originals = word(12);
    const size_t translations = word(16);
    // Each table holds a length and an offset for every message.
    const size_t table_bytes = count * 8;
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

const char* MoCatalogue::string_at(size_t table, size_t entry) const {
    const size_t length = word(table + entry * 8);
    const size_t offset = word(table + entry * 8 + 4);
    // msgfmt ends every string with a NUL beyond its length.
    if (offset > bytes_.size() || bytes_.size() - offset <= length || bytes_[offset + length] != 0) return nullptr;
    return reinterpret_cast<const char*>(bytes_.data() + offset);
}

const char* MoCatalogue::translate(const char* english) const {
    for (size_t i = 0; i < count_; ++i) {
        const char* original = string_at(originals_, i);
        if (original == nullptr || std::strcmp(original, english) != 0) continue;
        const char* translation = string_at(translations_, i);
        return translation != nullptr && *translation != '\0' ? translation : english;
    }
    return english;
}

}  // namespace platform
