/*
 * Turns command-line words and settings-file lines into one Options value through a single table,
 * kOptions, whose rows hold a name, the form of the value, a help text and a setter. parse_options
 * and set_from_settings both look a row up and call its setter, which checks the value and stores
 * it; an empty string back means success, any other is the message for the player. help_text
 * prints the same table, so a new row is parsed and listed at once. Settings come first, as the
 * start value of parse_options, so that the command line can override them.
 */
#include "program/options.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "formats/keyscript.hpp"
#include "hostkeys/input_names.hpp"
#include "messages/messages.hpp"
#include "messages/printable.hpp"
#include "program/decimal.hpp"

namespace platform {

namespace {

constexpr uint64_t kMaxFrames = 1'000'000'000'000;  // about 200 days at 60 a second
// At 60 frames a second, a little over four and a half hours of play.
constexpr uint64_t kHeadlessFrames = 1'000'000;
// More frames than the game can show: 300 million years at 1000 a second.
constexpr uint64_t kNoFrameLimit = UINT64_MAX;

// Reads all of `s` as a decimal whole number from lo to hi, both included. from_chars stops
// quietly at the first character it cannot use, so the end is compared too: 12x stops after the 2
// and is refused. A number too large for 64 bits shows in ec. `out` may already hold a number that
// fails the range check, so its value counts only when the result is true.
bool parse_count(std::string_view s, uint64_t lo, uint64_t hi, uint64_t& out) {
    if (s.empty() || s.front() == '+' || s.front() == '-') return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= lo && out <= hi;
}

// Both bounds are included. As in parse_count, a number outside them has already been written to
// `out` when false comes back.
bool parse_real(std::string_view s, double lo, double hi, double& out) {
    return read_decimal(s, out) && out >= lo && out <= hi;
}

// The message for a value an option does not take: `message` (translated)
// with the value in place of its one %s.
std::string refused(const char* message, std::string_view value) {
    // The string from shown_value is a temporary; it lives until the call to formatted has
    // returned, so its c_str() holds that long.
    return formatted(message, shown_value(value).c_str());
}

// A file name ending in .png, in any case.
bool ends_in_png(std::string_view name) {
    constexpr std::string_view kPng = ".png";
    // Also refuses a bare .png, which has no name before the ending, and keeps the subtraction
    // below from wrapping around on shorter names.
    if (name.size() <= kPng.size()) return false;
    const std::string_view end = name.substr(name.size() - kPng.size());
    // Only the name's letters are folded, as kPng is in lower case already: for A.PNG, `end` is
    // .PNG, which folds to .png and matches. Folding by hand keeps the host's locale out of it.
    return std::equal(end.begin(), end.end(), kPng.begin(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
}

// The file an option names, into `path`; refused with `refusal` (English,
// translated when said) when the name is empty.
std::string set_path(std::string& path, std::string_view name, const char* refusal) {
    // An empty path in Options means that the option was not given, so `--trace=` would pass
    // unnoticed if it were stored instead of refused.
    if (name.empty()) return tr(refusal);
    path = name;
    return {};
}

// Cuts spaces and tabs from both ends; a text of nothing else gives an empty view. The result
// points into `s`, so it lasts no longer than the text behind it.
std::string_view trimmed(std::string_view s) {
    const size_t start = s.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    // The second search always finds something, as the first one did. With one space on each side
    // of kp1, start is 1 and the last is 3, so the length is 3 - 1 + 1 = 3.
    return s.substr(start, s.find_last_not_of(" \t") - start + 1);
}

// Host keys and pad buttons go by the window's names (the page's by the
// browser's too); a build without the window or the page has none.
std::string find_input([[maybe_unused]] std::string_view name, [[maybe_unused]] HostInput& input) {
#if RENDA98_WINDOW || RENDA98_WEB
    return find_host_input(name, input);
#else
    // Each --map ends here in such a build, even one with KEY none, because add_binding looks the
    // host key up first.
    return tr("this build has no window, whose keys it would map");
#endif
}

// HOST=KEY: the host key or pad button HOST stands for the PC-98 key KEY
// from now on, or for nothing with KEY none.
std::string add_binding(Options& o, std::string_view v) {
    // The last = divides the two, so that the host key may itself be =: `==kp1` gives the host =
    // and the key kp1.
    const size_t eq = v.rfind('=');
    // Without any = both halves become empty, and the one check below refuses that as well as a
    // missing half.
    const std::string_view host = trimmed(v.substr(0, eq == std::string_view::npos ? 0 : eq));
    const std::string_view key = eq == std::string_view::npos ? std::string_view() : trimmed(v.substr(eq + 1));
    if (host.empty() || key.empty()) {
        return refused(tr("--map wants HOST=KEY (say Z=kp1 or pad:a=space), not '%s'"), v);
    }
    KeyBinding binding;
    if (std::string error = find_input(host, binding.from); !error.empty())
        return formatted(tr("--map: %s"), error.c_str());
    // KEY none leaves binding.to as KeyBinding makes it, and the binding is stored all the same:
    // dropping it here would leave the host key its usual meaning.
    if (key != "none") {
        const std::optional<KeyName> named = find_key(key);
        if (!named) {
            return refused(
                tr("--map: unknown PC-98 key '%s' (a key-script name: kp1, kp2, space, return, esc, up, down ..., or "
                   "none)"),
                key);
        }
        binding.to = {named->scan, named->code};
    }
    // Added to the end without looking for an earlier binding of the same host key. Bindings from
    // the settings file stand before those of the command line, as parse_options starts from the
    // options already set.
    o.bindings.push_back(binding);
    return {};
}

using Setter = std::string (*)(Options&, std::string_view);

// Where an option may be given: the player's settings are the window's
// options and the keys; what a run reads and writes, and the modes of the
// program, are said on the command line each time.
enum class Where : uint8_t { command_line, also_settings_file };

// One row of the option table. The constructor is constexpr so that kOptions is a compile-time
// constant, and the setters are lambdas without captures, which convert to the plain function
// pointer Setter.
struct OptionSpec {
    // The page never prints --help: its table leaves the texts out.
    constexpr OptionSpec(std::string_view name_, std::string_view argument_, [[maybe_unused]] std::string_view help_,
                         Setter set_, Where where_ = Where::command_line, std::string_view short_name_ = {})
        : name(name_),
          argument(argument_),
#if !RENDA98_WEB
          help(help_),
#endif
          set(set_),
          where(where_),
          short_name(short_name_) {
    }

    // The long name with its two dashes; set_from_settings drops exactly two characters to compare
    // it with a name from the file.
    std::string_view name;
    std::string_view argument;  // empty: a flag without a value
    // help_text hands data() on as a C string, so this and the name must view whole literals, with
    // the zero byte right behind them.
    std::string_view help;
    Setter set;  // a flag's setter is given "" on the command line, yes or no from a settings file
    // For a flag this also decides whether --no-NAME is understood, see is_settings_flag.
    Where where;
    std::string_view short_name;  // a single-letter name, as -h; empty: none
};

// Every option of the program, in the order --help lists them.
constexpr OptionSpec kOptions[] = {
    {"--headless", "", H_("run without a window or pacing, as fast as it goes"),
     [](Options& o, std::string_view) {
         // The value is ignored: a flag for the command line only is never given anything but the
         // empty string.
         o.headless = true;
         // A std::string and not a literal, as the lambda must return exactly what Setter returns
         // to convert to it.
         return std::string();
     }},
    {"--keys", "FILE|-",
     H_("feed the keyboard from a key script, - for stdin (in a window: watch it, live keys ignored)"),
     [](Options& o, std::string_view v) { return set_path(o.keys_path, v, N_("--keys wants a file name, not ''")); }},
    {"--record", "FILE", H_("write the keys as played to FILE, a key script that --keys replays exactly"),
     [](Options& o, std::string_view v) {
         return set_path(o.record_path, v, N_("--record wants a file name, not ''"));
     }},
    {"--overwrite", "", H_("with --record: replace FILE when it is there already"),
     [](Options& o, std::string_view) {
         o.overwrite = true;
         return std::string();
     }},
    {"--trace", "FILE|-", H_("write every platform call to FILE (- for stdout)"),
     [](Options& o, std::string_view v) {
         return set_path(o.trace_path, v, N_("--trace wants a file name or -, not ''"));
     }},
    {"--frames", "N", H_("stop after N frames (1 to 10^12; headless default 1000000, a window none)"),
     [](Options& o, std::string_view v) {
         // The count starts at 1 because 0 in Options::frames means that none was given, which
         // frame_limit replaces by its default.
         return parse_count(v, 1, kMaxFrames, o.frames)
                    ? std::string()
                    : refused(tr("--frames wants a whole number from 1 to 10^12, not '%s'"), v);
     }},
    {"--snap", "N:FILE.png", H_("headless: save what the screen shows after flip N as a PNG (repeatable)"),
     [](Options& o, std::string_view v) {
         // The first colon divides, so the file name may hold more of them: 120:a:b.png is frame
         // 120 and the name a:b.png.
         auto colon = v.find(':');
         SnapRequest snap;
         // The order matters: the colon must be known to exist before its position is used to cut
         // out the number. `5:` is refused here for its missing name.
         if (colon == std::string_view::npos || colon + 1 == v.size() ||
             !parse_count(v.substr(0, colon), 1, kMaxFrames, snap.frame)) {
             return refused(tr("--snap wants N:FILE.png with N from 1 to 10^12, not '%s'"), v);
         }
         snap.path = v.substr(colon + 1);
         // A snap is always a PNG: a name that says otherwise is refused
         // rather than given a PNG under another name.
         if (!ends_in_png(snap.path)) {
             return refused(tr("--snap writes PNG pictures: the file name must end in .png, not '%s'"), snap.path);
         }
         o.snaps.push_back(std::move(snap));
         return std::string();
     }},
    {"--scale", "N",
     H_("window: the picture at a whole factor, 1 to 16 (default: as large as the window, sharp at any size)"),
     [](Options& o, std::string_view v) {
         // parse_count fills a 64-bit number, so it goes through a local one; the limit of 16
         // makes the cast to int exact. 0 is refused, as it stands in Options for no scale given.
         uint64_t n = 0;
         if (!parse_count(v, 1, 16, n)) return refused(tr("--scale wants a whole number from 1 to 16, not '%s'"), v);
         o.scale = static_cast<int>(n);
         return std::string();
     },
     Where::also_settings_file},
    {"--fullscreen", "", H_("window: start in desktop fullscreen (Alt+Return or F11 toggles)"),
     [](Options& o, std::string_view v) {
         // The command line gives an empty value, a settings file yes or no, and --no-fullscreen
         // gives no, so everything but no turns the flag on. The other flags a settings file may
         // set work the same way.
         o.fullscreen = v != "no";
         return std::string();
     },
     Where::also_settings_file},
    {"--aspect", "4:3|1:1", H_("window: 4:3 shows pixels 1.2 times as tall as wide, as a PC-98 monitor did"),
     [](Options& o, std::string_view v) {
         // 1:1 is a value of its own, though it is the default, so that the command line can undo
         // a 4:3 from the settings file.
         if (v == "4:3")
             o.aspect_4_3 = true;
         else if (v == "1:1")
             o.aspect_4_3 = false;
         else
             return refused(tr("--aspect wants 4:3 or 1:1, not '%s'"), v);
         return std::string();
     },
     Where::also_settings_file},
    {"--fps", "F", H_("window: frames a second, 1 to 1000 (default 60; the PC-98 refreshed at 56.42)"),
     [](Options& o, std::string_view v) {
         // Fractions are taken, so 56.42 gives the pace of the PC-98 itself.
         return parse_real(v, 1.0, 1000.0, o.fps) ? std::string()
                                                  : refused(tr("--fps wants a number from 1 to 1000, not '%s'"), v);
     },
     Where::also_settings_file},
    {"--stats", "", H_("window: the hits a second in the title while charging; the measured pace on stderr at exit"),
     [](Options& o, std::string_view v) {
         o.stats = v != "no";
         return std::string();
     },
     Where::also_settings_file},
    {"--run-ahead", "N",
     H_("window: show each frame N frames ahead (1 to 4), played on with the keys held: a key shows N frames sooner"),
     [](Options& o, std::string_view v) {
         // Checked as for --scale; 0 is refused here and stands in Options for no frames ahead.
         uint64_t n = 0;
         if (!parse_count(v, 1, 4, n)) return refused(tr("--run-ahead wants a whole number from 1 to 4, not '%s'"), v);
         o.run_ahead = static_cast<int>(n);
         return std::string();
     },
     Where::also_settings_file},
    {"--pause-on-focus-loss", "", H_("window: pause while another window has the keyboard (Pause pauses at any time)"),
     [](Options& o, std::string_view v) {
         o.pause_on_focus_loss = v != "no";
         return std::string();
     },
     Where::also_settings_file},
    {"--map", "HOST=KEY",
     H_("window: host key HOST (SDL's name, or pad:BUTTON) stands for the key KEY (a key-script name, or none); "
        "repeatable"),
     add_binding, Where::also_settings_file},
    {"--summary", "FILE|-",
     H_("replay a key script headless (- for stdin) and print each challenge's hits, hits a second, speed and "
        "score"),
     [](Options& o, std::string_view v) {
         return set_path(o.summary_path, v, N_("--summary wants a file name, not ''"));
     }},
    {"--summary-format", "text|tsv", H_("the summary as lines to read (text, the default) or a table (tsv)"),
     [](Options& o, std::string_view v) {
         if (v != "text" && v != "tsv") return refused(tr("--summary-format wants text or tsv, not '%s'"), v);
         // Set for both words, so that a later text undoes an earlier tsv.
         o.summary_tsv = v == "tsv";
         return std::string();
     }},
    {"--share", "FILE",
     H_("print a link to the game's web page that replays the key script FILE there (the page: --page-url)"),
     [](Options& o, std::string_view v) { return set_path(o.share_path, v, N_("--share wants a file name, not ''")); }},
    {"--page-url", "URL", H_("the address of the game's web page, for --share's links"),
     [](Options& o, std::string_view v) {
         // Only looks for :// somewhere in the value; the address is otherwise kept as given.
         if (v.find("://") == std::string_view::npos) {
             return refused(tr("--page-url wants a web address (https://...), not '%s'"), v);
         }
         o.page_url = v;
         return std::string();
     },
     Where::also_settings_file},
    {"--scores", "",
     H_("keep each finished challenge and a recording of the session in ~/.local/state/renda98 (see --bests)"),
     [](Options& o, std::string_view v) {
         o.scores = v != "no";
         return std::string();
     },
     Where::also_settings_file},
    {"--bests", "", H_("print today's best and the best ever of each mode from the kept scores"),
     [](Options& o, std::string_view) {
         o.bests = true;
         return std::string();
     }},
    {"--config", "FILE", H_("read the settings from FILE (a window reads ~/.config/renda98/renda98.conf by default)"),
     [](Options& o, std::string_view v) {
         // Refused because an empty config_path already means the player's own settings file. The
         // message is wrapped in std::string so that both returns of the lambda have one type.
         if (v.empty()) return std::string(tr("--config wants a file name, not ''"));
         o.config_path = v;
         return std::string();
     }},
    {"--no-config", "", H_("read no settings file"),
     [](Options& o, std::string_view) {
         o.no_config = true;
         return std::string();
     }},
    {"--help", "", H_("show this help"),
     [](Options& o, std::string_view) {
         // Parsing goes on after this, and run_program looks at the error first: a wrong option
         // later on the line is reported instead of the help.
         o.help = true;
         return std::string();
     },
     Where::command_line, "-h"},
    {"--version", "", H_("show the version"),
     [](Options& o, std::string_view) {
         o.version = true;
         return std::string();
     }},
};

// The name must match in full, as abbreviations are not tried. The result points into kOptions, so
// it stays valid for the whole run.
const OptionSpec* find_option(std::string_view name) {
    for (const auto& o : kOptions) {
        // Without the test for an empty short name, an empty argument would match the first row
        // that has none.
        if (o.name == name || (!o.short_name.empty() && o.short_name == name)) return &o;
    }
    return nullptr;
}

// A flag a settings file may set, which --no-NAME turns off again.
bool is_settings_flag(const OptionSpec& option) {
    // True for --fullscreen or --stats; false for --headless, which a settings file may not set,
    // and for --scale, which takes a value.
    return option.argument.empty() && option.where == Where::also_settings_file;
}

}  // namespace

// Walks the words after the program's name and stops at the first error, with the options before
// it already set. A repeated option replaces its earlier value, except --snap and --map, which add
// to their lists.
ParsedOptions parse_options(int argc, char** argv, Options start) {
    ParsedOptions parsed{std::move(start), {}, {}};
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view value;
        // Kept apart from `value` because `--keys=` gives an empty value that must reach the
        // setter and be refused, not make the next word the value.
        bool inline_value = false;
        // Divides at the first =, so the value may hold others: --map=Z=kp1 becomes --map and
        // Z=kp1. Words without two dashes in front are left whole.
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            // Taken before `arg` is shortened on the next line, which cuts the value off.
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inline_value = true;
        }
        const OptionSpec* option = find_option(arg);
        // --no-FLAG turns off a flag the settings file may have turned on.
        const OptionSpec* negated =
            option == nullptr && arg.starts_with("--no-") ? find_option("--" + std::string(arg.substr(5))) : nullptr;
        // Reached only for a name without a row of its own, so --no-config is found as itself.
        // --no-stats becomes --stats here, while --no-headless falls through to the unknown
        // options.
        if (negated != nullptr && is_settings_flag(*negated)) {
            if (inline_value) {
                parsed.error = refused(tr("%s takes no value"), arg);
                return parsed;
            }
            // The result can be dropped: the setters of these flags return no error.
            negated->set(parsed.options, "no");
            continue;
        }
        if (option == nullptr) {
            // Shows argv[i] and not `arg`, so that the player sees the word as typed, with any
            // =value.
            parsed.error = formatted(tr("unknown option '%s' (see --help)"), shown_value(argv[i]).c_str());
            return parsed;
        }
        if (option->argument.empty()) {
            if (inline_value) {
                parsed.error = refused(tr("%s takes no value"), option->name);
                return parsed;
            }
        } else if (!inline_value) {
            if (i + 1 >= argc) {
                parsed.error = formatted(tr("%s needs a value: %s"), std::string(option->name).c_str(),
                                         std::string(option->argument).c_str());
                return parsed;
            }
            // The next word is the value whatever it looks like, which lets - stand for stdin or
            // stdout. Moving i on keeps it from being read as an option.
            value = argv[++i];
        }
        if (std::string error = option->set(parsed.options, value); !error.empty()) {
            parsed.error = error;
            return parsed;
        }
    }
    return parsed;
}

// The name comes without dashes, and only long names are known. The checks run from the name to
// the place to the value, so that each mistake gets its own message.
std::string set_from_settings(Options& options, std::string_view name, std::string_view value) {
    const auto option = std::find_if(std::begin(kOptions), std::end(kOptions),
                                     [name](const OptionSpec& o) { return o.name.substr(2) == name; });
    if (option == std::end(kOptions) || name.empty()) return refused(tr("unknown option '%s'"), name);
    if (option->where != Where::also_settings_file) return refused(tr("%s is for the command line only"), name);
    // The flag setters take everything but no as on, so without this check `stats = off` would
    // turn the flag on.
    if (option->argument.empty() && value != "yes" && value != "no") {
        return formatted(tr("%s wants yes or no, not '%s'"), shown_value(name).c_str(), shown_value(value).c_str());
    }
    // The option's own message, as the file names it.
    std::string error = option->set(options, value);
    // Turns "--scale wants ..." into "scale wants ...". A translation that puts the name elsewhere
    // is left as it is.
    if (error.starts_with(option->name)) error.erase(0, 2);
    return error;
}

uint64_t frame_limit(const Options& options) {
    if (options.frames != 0) return options.frames;
    return options.headless ? kHeadlessFrames : kNoFrameLimit;
}

// Lists each row of kOptions with its help text starting at column 24, and after each flag that a
// settings file may set, a line for its --no- form.
std::string help_text() {
    std::string text =
        tr("Usage: renda98 [OPTION]...\n"
           "A PC-9801 key-hammering game: pull the ball back, let it fly, beat the best score.\n\n");
    for (const auto& o : kOptions) {
        std::string left = "  ";
        if (!o.short_name.empty()) {
            left += o.short_name;
            left += ", ";
        }
        left += o.name;
        if (!o.argument.empty()) {
            left += ' ';
            left += o.argument;
        }
        // `--keys FILE|-` with its indent is 15 characters and is filled up to 24;
        // `--summary-format text|tsv` is 27 and gets two spaces instead, so that the help text
        // never touches it.
        if (left.size() < 24)
            left.resize(24, ' ');
        else
            left += "  ";
        text += left + tr(o.help.data()) + "\n";
        if (is_settings_flag(o)) {
            std::string off = "  --no-" + std::string(o.name.substr(2));
            // The same rule in one step: `--no-stats` with its indent is 12 characters and grows
            // to 24, `--no-pause-on-focus-loss` is 26 and grows to 28.
            off.resize(std::max<size_t>(off.size() + 2, 24), ' ');
            text += off + formatted(tr("turn %s off again, as a settings file may have turned it on"), o.name.data()) +
                    "\n";
        }
    }
    text +=
        tr("\nIn the window: F1 shows how to play and the keys, Pause pauses,\n"
           "Alt+Return or F11 toggles fullscreen, F12 saves a screenshot.\n");
    return text;
}

}  // namespace platform
