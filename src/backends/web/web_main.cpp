// The game in a browser page: the page's settings (from its URL, handed by
// page.js to the program's own options), the core run from the browser's
// display frames, and its end. Each start of main is a fresh run (the page's
// play again and replays start it again).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/web/display_pace.hpp"
#include "backends/web/web_backend.hpp"
#include "backends/web/web_recording.hpp"
#include "backends/web/web_scores.hpp"
#include "core/game_core.hpp"
#include "core/run_ahead.hpp"
#include "formats/keyscript.hpp"
#include "messages/messages.hpp"
#include "messages/printable.hpp"
#include "program/options.hpp"
#include "session/session.hpp"

namespace {

using platform::DisplayPace;
using platform::GameCore;
using platform::WebRecording;
using platform::WebScores;
using platform::RunAhead;
using platform::Session;
using platform::WebHost;

// clang-format off
EM_JS(double, web_setting, (const char* name), { return Module.renda.settings[UTF8ToString(name)]; });
EM_JS(int, web_script_size, (), { return Module.renda.script ? Module.renda.script.length : -1; });
EM_JS(void, web_script_copy, (char* out), { HEAPU8.set(Module.renda.script, out); });
EM_JS(int, web_query_size, (), { return lengthBytesUTF8(Module.renda.settings.query) + 1; });
EM_JS(void, web_query_copy, (char* out, int size), { stringToUTF8(Module.renda.settings.query, out, size); });
EM_JS(void, web_failed, (const char* message), { Module.renda.fail(UTF8ToString(message)); });
EM_JS(void, web_ended, (), { Module.renda.end(); });
// The page's settings as the program's options, one --NAME=VALUE each.
EM_JS(int, web_option_count, (), { return Module.renda.settings.options.length; });
EM_JS(int, web_option_size, (int i), { return lengthBytesUTF8(Module.renda.settings.options[i]) + 1; });
EM_JS(void, web_option_copy, (int i, char* out, int size),
      { stringToUTF8(Module.renda.settings.options[i], out, size); });
// The player asked for another run (a replay) while this one is on.
EM_JS(bool, web_stop_asked, (), { return Module.renda.stopAsked; });
// The player paused the game, or the page is hidden.
EM_JS(bool, web_paused, (), { return Module.renda.paused; });
// The player chose new keys while this run is on (once each time).
EM_JS(bool, web_keys_changed, (), { return Module.renda.takeKeysChanged(); });
// A replay the player picked, checked before anything stops for it.
EM_JS(int, web_checking_size, (), { return Module.renda.checking.length; });
EM_JS(void, web_checking_copy, (char* out), { HEAPU8.set(Module.renda.checking, out); });
EM_JS(void, web_checked, (const char* reason), { Module.renda.checked = UTF8ToString(reason); });
// clang-format on

// Why `script` did not parse, as the page shows it: the bytes quoted from
// the script that no one could read written as \xNN, as a terminal shows
// them.
std::string script_error(const platform::ParseResult& script) {
    return platform::printable("line " + std::to_string(script.error_line) + ": " + script.error);
}

// The key script the page fetched (keys=FILE) or the player picked to
// watch, and the frame its recorded run ended with when it says; none when
// the page has none. False when it does not parse, the reason shown in the
// page.
bool web_script(std::optional<std::vector<platform::ScriptedEvent>>& events, std::optional<uint64_t>& end) {
    const int size = web_script_size();
    if (size < 0) return true;
    std::string text(static_cast<size_t>(size), '\0');
    web_script_copy(text.data());
    platform::ParseResult script = platform::parse_keyscript(text);
    if (!script.error.empty()) {
        web_failed(("keys: " + script_error(script)).c_str());
        return false;
    }
    events = std::move(script.events);
    end = script.end;
    return true;
}

// The page's settings through the program's table of options; the reason
// shown in the page when one is bad.
std::optional<platform::Options> web_options() {
    std::vector<std::string> args{"renda98"};
    for (int i = 0; i < web_option_count(); ++i) {
        std::string option(static_cast<size_t>(web_option_size(i)), '\0');
        web_option_copy(i, option.data(), static_cast<int>(option.size()));
        option.pop_back();  // the terminating NUL
        args.push_back(std::move(option));
    }
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    platform::ParsedOptions parsed = platform::parse_options(static_cast<int>(argv.size()), argv.data());
    if (!parsed.error.empty()) {
        web_failed(parsed.error.c_str());
        return std::nullopt;
    }
    return parsed.options;
}

std::string web_query() {
    std::string query(static_cast<size_t>(web_query_size()), '\0');
    web_query_copy(query.data(), static_cast<int>(query.size()));
    query.pop_back();  // the terminating NUL
    return query;
}

// The page's run, from the module's start to the run's end.
struct WebRun {
    WebRun(bool live_keys, const platform::Options& options)
        : live(live_keys),
          pace(options.fps),
          host(options.bindings),
          canvas(host.open()),
          scores(options.fps),
          session({canvas, platform::frame_limit(options), {&recording}, &scores}),
          ahead(options.run_ahead) {}

    bool live;
    DisplayPace pace;
    WebHost host;
    bool canvas;  // the page has a canvas to draw on
    WebRecording recording{web_query()};
    WebScores scores;  // the challenges, told to the page
    Session session;
    GameCore& core = session.core();
    RunAhead ahead;        // run-ahead=N
    uint64_t shown = 0;    // page flips whose page has gone to the canvas
    double last_work = 0;  // the last display frame's time in the game, in milliseconds
};

// Ends the run: the trace written out, the recording ended, the page told;
// the run frees itself.
EM_BOOL end(WebRun& run) {
    run.session.finish();
    run.recording.end(run.core.frames());
    run.core.trace().flush();
    web_ended();
    delete &run;
    return EM_FALSE;
}

// `due` frames at `t` (begun at `start`): the keys that came, the frames,
// and the page the last flip reached shows put on the canvas. Each flip's
// page is shown at the display frame of its deadline (several flips in one
// display frame show their last), the frame after it run then, with the
// keys that came by its deadline: several frames in one display frame each
// take the keys of their own period, as the machine would have sensed them.
// The run ends as flip `frames` + 1 would begin, or when the game ends;
// false then.
EM_BOOL run_frames(WebRun& run, uint64_t due, double t, double start) {
    if (web_keys_changed()) {
        // The keys the page saved are the page's own, and parse.
        const std::optional<platform::Options> options = web_options();
        if (options) run.host.rebind(options->bindings);
    }
    const uint64_t reached = run.shown;
    for (uint64_t i = 0; i < due && run.shown < run.session.frames(); ++i) {
        run.host.take_keys(run.core.live_keys(), run.live, run.pace.deadline_of(i, due));
        if (run.shown > 0) run.ahead.step(run.core);
        if (run.core.ended()) break;
        ++run.shown;
    }
    if (run.shown > reached) run.host.show(run.ahead.page(run.core), run.shown, t, run.last_work);
    // The display frame's lines go to the console with it, not once a later
    // one has filled the buffer: a paused game's last frame is all there.
    run.core.trace().flush();
    run.last_work = emscripten_get_now() - start;
    if (run.core.ended()) return end(run);
    if (run.shown == run.session.frames()) {
        run.core.step();  // the last frame, up to the flip that never begins
        return end(run);
    }
    return EM_TRUE;
}

// One display frame: as many frames as the pace asks.
EM_BOOL display_frame(double t, void* data) {
    WebRun& run = *static_cast<WebRun*>(data);
    if (web_stop_asked()) return end(run);
    // Paused, the game's time stands still: no frame runs, none is due, and
    // the first display frame after is a stall to the pace, running one.
    if (web_paused()) return EM_TRUE;
    const double start = emscripten_get_now();
    const uint64_t due = run.pace.frames_at(t);
    return due == 0 ? EM_TRUE : run_frames(run, due, t, start);
}

}  // namespace

// Whether the key script the page holds in renda.checking parses, as a run
// would read it: the page is told why not (renda.checked, empty when it
// does), so that a replay refused stops nothing.
extern "C" EMSCRIPTEN_KEEPALIVE void renda98_check_keys() {
    std::string text(static_cast<size_t>(web_checking_size()), '\0');
    web_checking_copy(text.data());
    const platform::ParseResult script = platform::parse_keyscript(text);
    web_checked(script.error.empty() ? "" : script_error(script).c_str());
}

// The page's language changed: the program's messages follow it from the
// next one said.
extern "C" EMSCRIPTEN_KEEPALIVE void renda98_language_changed() { platform::start_messages(); }

int main() {
    platform::start_messages();
    const std::optional<platform::Options> options = web_options();
    if (!options) return 2;
    std::optional<std::vector<platform::ScriptedEvent>> events;
    std::optional<uint64_t> script_end;
    if (!web_script(events, script_end)) return 2;
    // A game in the page goes on until the player leaves it, unless frames= says.
    auto* run = new WebRun(!events, *options);
    // A replay of a recording stops where its run did, as in the window and
    // headless.
    run->session.ends_at(script_end);
    if (web_setting("trace") != 0) {
        run->core.trace().open_stdout();  // the page's console, a display frame's lines at a time
        run->core.trace().set_flush_at(4096);
    }
    if (!run->canvas) {
        run->core.step();  // initgraph, and the stop at the first drawing call
        run->core.trace().flush();
        web_ended();
        const int status = run->core.status();
        delete run;
        return status;
    }
    if (events) run->core.input(*events);
    // The first frame goes to the canvas at once, not at the display frame
    // after; the run frees itself as it ends.
    const double now = emscripten_get_now();
    run->pace.start_at(now);
    if (run_frames(*run, 1, now, now)) emscripten_request_animation_frame_loop(display_frame, run);
    return 0;
}
