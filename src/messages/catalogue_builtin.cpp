// The messages where the system has no gettext (Windows, the page): the
// Japanese catalogue is built into the program, the very file msgfmt makes
// of po/ja.po (the page's, of the messages it can show), and read where it
// lies. The player's language is the one the environment names (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG), else the system's own setting; the page's is
// the one it shows.
#include <string>
#include <string_view>

#include "messages/japanese_catalogue.hpp"
#include "messages/messages.hpp"
#include "messages/mo_catalogue.hpp"
#include "os/os.hpp"

namespace platform {

namespace {

MoCatalogue& catalogue() {
    static MoCatalogue shown;
    return shown;
}

}  // namespace

void start_messages() {
    // The first of a list (LANGUAGE=ja:en), its language without its
    // country and character set.
    // Called again as the page's language changes, either way.
    const std::string language = os::message_language();
    catalogue() = language.rfind("ja", 0) == 0 ? MoCatalogue(japanese_catalogue()) : MoCatalogue();
}

const char* tr(const char* english) { return catalogue().translate(english); }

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
