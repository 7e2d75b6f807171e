/*
 * Binds gettext to the catalogue found relative to the running program, and formats messages into
 * strings of just the right size.
 */
#include "messages/messages.hpp"

#include <libintl.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform {

void start_messages() {
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, no folder is bound and gettext looks in its default one.
    if (!ec) {
        const std::filesystem::path catalogues = program.parent_path() / RENDA98_LOCALE_FROM_BINDIR;
        bindtextdomain("renda98", catalogues.lexically_normal().c_str());
    }
    textdomain("renda98");
}

const char* tr(const char* english) { return gettext(english); }

std::string formatted(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    // The measuring pass uses up `args`, so the writing pass needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

}  // namespace platform
