/*
 * Turns `option = value` lines into Options and lays the command line over them. The arguments are
 * parsed twice: first to learn which settings file is wanted, if any, then again starting from
 * what that file set. The first bad line ends the work, and its message gains the line number and
 * then the path on its way up.
 */
#include "program/settings_file.hpp"

#include <filesystem>
#include <system_error>

#include "messages/messages.hpp"
#include "messages/printable.hpp"
#include "os/os.hpp"
#include "program/script_file.hpp"

namespace platform {

namespace {

// '\r' counts as a blank so that lines ending in CR LF read the same: the split at '\n' leaves it
// at the end.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// The line without its comment: from a # that begins it or follows a blank.
std::string_view without_comment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // `scale = 3 # big` is cut to `scale = 3 `, while the # in `a#b` stays part of the value.
        if (line[i] == '#' && (i == 0 || is_blank(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

std::string set_line(std::string_view line, Options& options) {
    line = trimmed(without_comment(line));
    if (line.empty()) return {};
    // Only the first = splits the line: `map = Z=kp1` gives `map` and `Z=kp1`.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        return formatted(tr("expected 'option = value', not '%s'"), shown_value(line).c_str());
    }
    return set_from_settings(options, trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1)));
}

}  // namespace

std::string default_settings_path() {
    const std::string home = os::config_home();
    if (home.empty()) return {};
    return os::in_folder(os::in_folder(home, "renda98"), "renda98.conf");
}

std::string apply_settings(std::string_view text, Options& options) {
    // As some editors save a file: a byte-order mark before the first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a newline still counts; `end + 1` then passes the size and ends the
        // loop.
        if (end == std::string_view::npos) end = text.size();
        ++number;
        if (std::string error = set_line(text.substr(pos, end - pos), options); !error.empty()) {
            return std::to_string(number) + ": " + error;
        }
        pos = end + 1;
    }
    return {};
}

ParsedOptions parse_options_and_settings(int argc, char** argv) {
    ParsedOptions command = parse_options(argc, argv);
    const Options& asked = command.options;
    // Returned before a settings file is looked for, so a bad one cannot get in the way of help or
    // version.
    if (!command.error.empty() || asked.help || asked.version) return command;
    if (asked.no_config && !asked.config_path.empty())
        return {{}, tr("--config and --no-config cannot go together"), {}};
    std::string path = asked.config_path;
    if (path.empty() && !asked.no_config && !asked.headless) {
        path = default_settings_path();
        std::error_code ec;
        // The player's own file is read when it is there at all.
        if (!path.empty() && !std::filesystem::exists(std::filesystem::symlink_status(os::path_of(path), ec)))
            path.clear();
    }
    if (path.empty()) return command;
    std::string text, error;
    if (!read_text(path, tr("settings file"), text, error)) return {{}, error, {}};
    Options from_file;
    if (error = apply_settings(text, from_file); !error.empty()) return {{}, path + ":" + error, {}};
    ParsedOptions parsed = parse_options(argc, argv, std::move(from_file));
    parsed.settings_path = path;
    return parsed;
}

}  // namespace platform
