/*
 * Builds the comment lines a recording opens with, cutting and cleaning free text so that it stays
 * one line a key script accepts.
 */
#include "formats/recording_comments.hpp"

#include <ctime>

namespace platform {

std::string script_comment(std::string_view text) {
    // With the two bytes of "# " a line has at most 1002 bytes, under the script's 1024.
    constexpr size_t kMaxText = 1000;
    std::string line = "# ";
    line += text.substr(0, kMaxText);
    for (char& c : line) {
        const auto b = static_cast<unsigned char>(c);
        // A newline or tab becomes '?', while bytes from 0x80 up stay as they are.
        if (b < 0x20 || b == 0x7F) c = '?';
    }
    return line;
}

std::string recorded_now() {
    char date[64] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S %z", &local);
    return std::string("recorded ") + date;
}

}  // namespace platform
