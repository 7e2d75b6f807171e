// The game in a browser page: the page's settings (from its URL, read by
// page.js), the run on the page's backend, and its end.
#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/web/page_recording.hpp"
#include "backends/web/page_scores.hpp"
#include "backends/web/web_backend.hpp"
#include "game/challenge.hpp"
#include "host/keyscript.hpp"
#include "host/run.hpp"
#include "machine/trace.hpp"

namespace {

// clang-format off
EM_JS(double, page_setting, (const char* name), { return Module.renda.settings[UTF8ToString(name)]; });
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

}  // namespace

int main() {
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
    const auto asked_frames = static_cast<uint64_t>(page_setting("frames"));
    const uint64_t frames = asked_frames != 0 ? asked_frames : UINT64_MAX;
    const std::unique_ptr<platform::Backend> backend =
        platform::make_web_backend(page_setting("fps"), std::move(events));
    platform::PageScores scores(recording, page_setting("fps"));
    const int status = platform::run_game(*backend, trace, &scores, frames, run_challenges);
    scores.finish();
    trace.flush();
    page_ended();
    return status;
}
