// A compiled gettext catalogue (a .mo file, as msgfmt writes it) read where
// it lies: the translation of a message into the catalogue's language,
// whatever language the process's locale speaks. The libretro core names
// its options in the frontend's language, which is not the locale's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

class MoCatalogue {
public:
    // `bytes` stay the caller's; a damaged catalogue translates nothing.
    explicit MoCatalogue(std::span<const uint8_t> bytes);

    // The translation of `english`, or `english` itself where the catalogue
    // has none.
    const char* translate(const char* english) const;

private:
    uint32_t word(size_t at) const;
    // The string of table entry `entry` at `table`; null where it runs off
    // the catalogue.
    const char* string_at(size_t table, size_t entry) const;

    std::span<const uint8_t> bytes_;
    bool swapped_ = false;
    size_t count_ = 0;
    size_t originals_ = 0;
    size_t translations_ = 0;
};

}  // namespace platform
