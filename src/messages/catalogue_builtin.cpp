// The messages where the system has no gettext (Windows): the Japanese
// catalogue is built into the program, the very file msgfmt makes of
// po/ja.po, and read where it lies. The player's language is the one the
// environment names (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), else the
// system's own setting.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "messages/messages.hpp"
#include "os/os.hpp"

namespace platform {

// Made at build time from the compiled catalogue.
extern const unsigned char kJapaneseCatalogue[];
extern const size_t kJapaneseCatalogueSize;

namespace {

// A catalogue as msgfmt writes it: a count, then the originals' and the
// translations' lengths and offsets, the originals in byte order. A
// message with a plural is "singular\0plural", its translations likewise.
class Catalogue {
public:
    void use(const unsigned char* bytes, size_t size) {
        bytes_ = bytes;
        size_ = size;
        if (size < 28 || word(0) != 0x950412de) return;
        count_ = word(8);
        originals_ = word(12);
        translations_ = word(16);
        if (originals_ + 8ull * count_ > size || translations_ + 8ull * count_ > size) count_ = 0;
    }

    // The translation of `original`; empty when there is none.
    std::string_view find(std::string_view original) const {
        size_t low = 0, high = count_;
        while (low < high) {
            const size_t mid = (low + high) / 2;
            const std::string_view at = text(originals_, mid);
            if (at == original) return text(translations_, mid);
            if (at < original) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        return {};
    }

private:
    uint32_t word(size_t at) const {
        uint32_t value;
        std::memcpy(&value, bytes_ + at, sizeof value);
        return value;
    }
    std::string_view text(size_t table, size_t index) const {
        const uint32_t length = word(table + 8 * index), offset = word(table + 8 * index + 4);
        if (offset + static_cast<uint64_t>(length) > size_) return {};
        return {reinterpret_cast<const char*>(bytes_) + offset, length};
    }

    const unsigned char* bytes_ = nullptr;
    size_t size_ = 0;
    uint32_t count_ = 0, originals_ = 0, translations_ = 0;
};

Catalogue& catalogue() {
    static Catalogue shown;
    return shown;
}

}  // namespace

void start_messages() {
    // The first of a list (LANGUAGE=ja:en), its language without its
    // country and character set.
    const std::string language = os::message_language();
    if (language.rfind("ja", 0) == 0) catalogue().use(kJapaneseCatalogue, kJapaneseCatalogueSize);
}

const char* tr(const char* english) {
    const std::string_view translated = catalogue().find(english);
    // Each text in the catalogue ends in a zero of its own.
    return translated.empty() ? english : translated.data();
}

const char* trn(const char* singular, const char* plural, unsigned long n) {
    std::string original = singular;
    original += '\0';
    original += plural;
    // Japanese has one form for any number (nplurals=1): the first.
    const std::string_view translated = catalogue().find(original);
    if (!translated.empty()) return translated.data();
    return n == 1 ? singular : plural;
}

}  // namespace platform
