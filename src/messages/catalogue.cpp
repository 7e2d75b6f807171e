// Where the messages come from: the player's locale and the catalogue found
// from the program's own place, installed beside it or, in the build tree,
// the one the build compiled.
#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <system_error>

#include "messages/messages.hpp"
#include "os/os.hpp"

namespace platform {

void start_messages() {
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    std::error_code ec;
    const std::filesystem::path program = os::program_file();
    if (!program.empty()) {
        // The build tree keeps its catalogues in po/locale beside the
        // program; an install never has that folder beside its program.
        std::filesystem::path catalogues = program.parent_path() / RENDA98_BUILD_LOCALE_DIR;
        if (!std::filesystem::is_directory(catalogues, ec)) {
            catalogues = program.parent_path() / RENDA98_LOCALE_FROM_BINDIR;
        }
        bindtextdomain("renda98", catalogues.lexically_normal().c_str());
    }
    textdomain("renda98");
}

}  // namespace platform
