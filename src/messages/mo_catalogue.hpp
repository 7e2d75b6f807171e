// A compiled gettext catalogue (a .mo file, as msgfmt writes it) read where
// it lies: the translation of a message into the catalogue's language,
// whatever language the process's locale speaks. The Windows program reads
// its built-in catalogue so (it has no gettext); the libretro core names its
// options in the frontend's language, which is not the locale's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

class MoCatalogue {
public:
    // A catalogue that translates nothing.
    MoCatalogue() = default;
    // `bytes` stay the caller's; a damaged catalogue translates nothing, or
    // what of it reads whole.
    explicit MoCatalogue(std::span<const uint8_t> bytes);

    // The translation of `original` (a message with a plural is
    // "singular\0plural"), which ends in a zero of its own; empty where the
    // catalogue has none.
    std::string_view find(std::string_view original) const;

    // The translation of `english`, or `english` itself where the catalogue
    // has none.
    const char* translate(const char* english) const;

private:
    uint32_t word(size_t at) const;
    // The string of table entry `entry` at `table`; null where it runs off
    // the catalogue or lacks its closing zero.
    const char* string_at(size_t table, size_t entry, size_t& length) const;

    std::span<const uint8_t> bytes_;
    bool swapped_ = false;
    size_t count_ = 0;
    size_t originals_ = 0;
    size_t translations_ = 0;
};

}  // namespace platform
