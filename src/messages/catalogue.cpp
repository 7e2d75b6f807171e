// Where the messages come from: the player's locale and the catalogue
// installed beside the program. A program that never starts them (the
// browser's) speaks English and links none of this.
#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <system_error>

#include "messages/messages.hpp"

namespace platform {

void start_messages() {
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path catalogues = program.parent_path() / RENDA98_LOCALE_FROM_BINDIR;
        bindtextdomain("renda98", catalogues.lexically_normal().c_str());
    }
    textdomain("renda98");
}

}  // namespace platform
