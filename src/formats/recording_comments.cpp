/*
 * Builds the heading comment lines of a recording, from text cut and cleaned to fit a key script.
 */
#include "formats/recording_comments.hpp"

#include "os/os.hpp"

namespace platform {

std::string script_comment(std::string_view text) {
    constexpr size_t kMaxText = 1000;
    std::string line = "# ";
    line += text.substr(0, kMaxText);
    for (char& c : line) {
        // Signed, a UTF-8 byte above 0x7F could pass for a control byte.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) c = '?';
    }
    return line;
}

std::string recorded_now() { return "recorded " + os::local_time("%Y-%m-%d %H:%M:%S %z"); }

}  // namespace platform
