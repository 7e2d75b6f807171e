#include "program/recording_header.hpp"

#include <string_view>

#include "formats/recording_comments.hpp"

namespace platform {

namespace {

// `arg` as a POSIX shell reads it back: as it is when it holds only safe
// characters, else in single quotes.
std::string shell_word(std::string_view arg) {
    const bool plain = !arg.empty() && arg.find_first_not_of(
                                           "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                           "0123456789_-+=.,:/@%") == std::string_view::npos;
    if (plain) return std::string(arg);
    std::string word = "'";
    for (char c : arg) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

}  // namespace

std::vector<std::string> recording_header(int argc, char** argv) {
    std::string command = "renda98";
    for (int i = 1; i < argc; ++i) command += ' ' + shell_word(argv[i]);
    return {
        "renda98 " RENDA98_VERSION
        " key recording; replay: renda98 --keys FILE (add --headless --trace T for its trace)",
        recorded_now(),
        "options: " + command,
    };
}

}  // namespace platform
