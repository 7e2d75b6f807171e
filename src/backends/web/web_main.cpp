// The game in a browser page: the page's settings (from its URL, handed by
// page.js to the program's own options), the run on the page's backend, and
// its end.
#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/web/page_recording.hpp"
#include "backends/web/web_backend.hpp"
#include "game/challenge.hpp"
#include "game/globals.hpp"
#include "host/keyscript.hpp"
#include "host/options.hpp"
#include "host/run.hpp"
#include "machine/trace.hpp"

namespace {

// clang-format off
EM_JS(double, page_setting, (const char* name), { return Module.renda.settings[UTF8ToString(name)]; });
// The page's settings as the program's options, one --NAME=VALUE each.
EM_JS(int, page_option_count, (), { return Module.renda.settings.options.length; });
EM_JS(int, page_option_size, (int i), { return lengthBytesUTF8(Module.renda.settings.options[i]) + 1; });
EM_JS(void, page_option_copy, (int i, char* out, int size),
      { stringToUTF8(Module.renda.settings.options[i], out, size); });
EM_JS(int, page_script_size, (), { return Module.renda.script ? Module.renda.script.length : -1; });
EM_JS(void, page_script_copy, (char* out), { HEAPU8.set(Module.renda.script, out); });
EM_JS(int, page_query_size, (), { return lengthBytesUTF8(Module.renda.settings.query) + 1; });
EM_JS(void, page_query_copy, (char* out, int size), { stringToUTF8(Module.renda.settings.query, out, size); });
EM_JS(void, page_failed, (const char* message), { Module.renda.fail(UTF8ToString(message)); });
EM_JS(void, page_ended, (), { Module.renda.end(); });
// clang-format on

// The key script the page fetched (keys=FILE); none when it has none. False
// when it does not parse, the reason shown in the page.
bool page_script(std::optional<std::vector<platform::ScriptedEvent>>& events) {
    const int size = page_script_size();
    if (size < 0) return true;
    std::string text(static_cast<size_t>(size), '\0');
    page_script_copy(text.data());
    platform::ParseResult script = platform::parse_keyscript(text);
    if (!script.error.empty()) {
        page_failed(("keys: line " + std::to_string(script.error_line) + ": " + script.error).c_str());
        return false;
    }
    events = std::move(script.events);
    return true;
}

// The page's settings through the program's table of options; the reason
// shown in the page when one is bad.
std::optional<platform::Options> page_options() {
    std::vector<std::string> args{"renda98"};
    for (int i = 0; i < page_option_count(); ++i) {
        std::string option(static_cast<size_t>(page_option_size(i)), '\0');
        page_option_copy(i, option.data(), static_cast<int>(option.size()));
        option.pop_back();  // the terminating NUL
        args.push_back(std::move(option));
    }
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    platform::ParsedOptions parsed = platform::parse_options(static_cast<int>(argv.size()), argv.data());
    if (!parsed.error.empty()) {
        page_failed(parsed.error.c_str());
        return std::nullopt;
    }
    return parsed.options;
}

}  // namespace

int main() {
    reset_globals();  // each run in the page starts as the program does
    const std::optional<platform::Options> options = page_options();
    if (!options) return 2;
    std::optional<std::vector<platform::ScriptedEvent>> events;
    if (!page_script(events)) return 2;
    std::string query(static_cast<size_t>(page_query_size()), '\0');
    page_query_copy(query.data(), static_cast<int>(query.size()));
    query.pop_back();  // the terminating NUL
    platform::PageRecording recording(query);

    platform::Trace trace;
    if (page_setting("trace") != 0) {
        std::string error;
        trace.open_file("-", error);  // the page's console: each line one console.log
        trace.set_flush_at(4096);
    }
    // A game in the page goes on until the player leaves it, unless frames= says.
    const std::unique_ptr<platform::Backend> backend =
        platform::make_web_backend(options->fps, std::move(events), options->bindings);
    const int status = platform::run_game(*backend, trace, &recording, platform::frame_limit(*options), run_challenges);
    trace.flush();
    page_ended();
    return status;
}
