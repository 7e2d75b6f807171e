/*
 * Sends the page a key script line by line as the game is played: the constructor writes three
 * comment lines, then key_taken adds the line of each event that has one.
 */
#include "backends/web/page_recording.hpp"

#include <emscripten.h>

#include <ctime>

#include "host/keyscript.hpp"

namespace platform {

namespace {

// clang-format off
EM_JS(void, page_record, (const char* line), { Module.renda.record(UTF8ToString(line)); });
// clang-format on

// A key script takes no control bytes and no line over 1024 bytes, even in
// a comment.
void record_comment(std::string text) {
    // The cut keeps a long query within that limit: 2 bytes of prefix and at most 1000 of text
    // make 1002.
    text = "# " + text.substr(0, 1000);
    // A line break becomes '?' too, so the text stays one comment line.
    for (char& c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) c = '?';
    }
    page_record(text.c_str());
}

}  // namespace

PageRecording::PageRecording(const std::string& query) {
    char date[64] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Without a local time `date` stays empty, and the line is still written.
    if (localtime_r(&now, &local) != nullptr) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S %z", &local);
    record_comment("renda98 " RENDA98_VERSION
                   " key recording, played in a browser; replay: renda98 --keys FILE (add --headless --trace T "
                   "for its trace)");
    record_comment(std::string("recorded ") + date);
    record_comment("page settings: " + (query.empty() ? std::string("none") : query));
}

void PageRecording::key_taken(const ScriptedEvent& event) {
    const std::string line = script_line(event);
    if (!line.empty()) page_record(line.c_str());
}

}  // namespace platform
