/*
 * Streams the run to the page as key-script lines: comments at construction, a line for each key
 * event that yields text, and an end line. Key and end lines are built in the one buffer, line_,
 * so each is handed over before the next is begun.
 */
#include "backends/web/web_recording.hpp"

#include <emscripten.h>

#include <string_view>

#include "formats/keyscript.hpp"
#include "formats/recording_comments.hpp"

namespace platform {

namespace {

// clang-format off
EM_JS(void, web_record, (const char* line), { Module.renda.record(UTF8ToString(line)); });
// clang-format on

void record_comment(std::string_view text) { web_record(script_comment(text).c_str()); }

}  // namespace

WebRecording::WebRecording(const std::string& query) {
    // Room made once, so that a usual key line needs no allocation during play.
    line_.reserve(64);
    record_comment("renda98 " RENDA98_VERSION
                   " key recording, played in a browser; replay: renda98 --keys FILE (add --headless --trace T "
                   "for its trace)");
    record_comment(recorded_now());
    record_comment("page settings: " + (query.empty() ? std::string("none") : query));
}

bool WebRecording::key_taken(const ScriptedEvent& event) {
    line_.clear();
    append_script_line(line_, event);
    if (!line_.empty()) web_record(line_.c_str());
    return true;
}

// Goes after the last key_taken, since its line closes the script.
void WebRecording::end(uint64_t frame) {
    line_.clear();
    append_end_line(line_, frame);
    web_record(line_.c_str());
}

}  // namespace platform
