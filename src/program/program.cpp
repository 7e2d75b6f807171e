/*
 * Carries the program from its command line to its exit status. The requests that only print
 * something are answered first and return. A run then has its files checked and its key script
 * read before the window opens; recorder, score keeper and watch are tied to one Session, whose
 * GameCore is driven by the headless host or the window. When it stops, the session is finished,
 * the recordings are ended, the summary is printed and the files are committed, in that order.
 */
#include "program/program.hpp"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/headless.hpp"
#include "core/game_core.hpp"
#include "formats/keyscript.hpp"
#include "formats/summary.hpp"
#include "machine/trace.hpp"
#include "messages/messages.hpp"
#include "messages/report.hpp"
#include "os/os.hpp"
#include "program/options.hpp"
#include "program/recorder.hpp"
#include "program/recording_header.hpp"
#include "program/replay_link.hpp"
#include "program/run_files.hpp"
#include "program/run_watch.hpp"
#include "program/scores_file.hpp"
#include "program/script_file.hpp"
#include "program/settings_file.hpp"
#include "session/session.hpp"
#if RENDA98_WINDOW
#include "backends/window/window_backend.hpp"
#endif

namespace platform {

namespace {

// Returns the status, so that a caller can report and leave in one statement. Failed writes at the
// end of run_program give the same 2.
int fail(const std::string& message) {
    report(message);
    return 2;
}

// --bests: what the scores file keeps, its damaged lines reported.
int print_bests() {
    const std::string folder = scores_folder();
    if (folder.empty()) {
        return fail(formatted(tr("no kept scores: neither XDG_STATE_HOME nor %s is set"), os::state_home_variable()));
    }
    Bests bests;
    std::string error;
    if (!kept_bests(folder, bests, report, error)) return fail(error);
    std::fputs(bests_text(bests).c_str(), stdout);
    return 0;
}

// --share: the link to the game's web page that replays the key script.
int print_share(const Options& options) {
    if (options.page_url.empty()) {
        return fail(tr("--share needs the web page's address: page-url in the settings file, or --page-url"));
    }
    std::string text, error;
    if (!read_script(options.share_path, text, error)) return fail(error);
    constexpr size_t kWebScriptLimit = 64 << 20;  // the most the page replays
    // 64 << 20 is 67,108,864 bytes; a script of exactly that size still passes.
    if (text.size() > kWebScriptLimit) {
        return fail(formatted(tr("%s is over 64 MiB, more than the web page replays"), options.share_path.c_str()));
    }
    // Parsed only to refuse a script with an error in it: the link is made from the text as read,
    // not from the events.
    ParseResult script = parse_keyscript(text);
    if (!script.error.empty())
        return fail(options.share_path + ":" + std::to_string(script.error_line) + ": " + script.error);
    std::puts(replay_link(options.page_url, text).c_str());
    return 0;
}

}  // namespace

// Several locals here hold pointers to earlier ones: the session to the watch and the recordings,
// the watch to the score keeper. They are destroyed in reverse, so each must stay declared before
// what points to it.
int run_program(int argc, char** argv) {
    os::start_program();
    start_messages();
    ParsedOptions parsed = parse_options_and_settings(argc, argv);
    if (!parsed.error.empty()) return fail(parsed.error);
    Options& options = parsed.options;
    if (options.help) {
        std::fputs(help_text().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("renda98 " RENDA98_VERSION);
        return 0;
    }
    // When several of these requests are given, the first in this order is answered and the others
    // are ignored.
    if (options.bests) return print_bests();
    if (!options.share_path.empty()) return print_share(options);
    // --summary FILE is a headless replay of FILE.
    if (!options.summary_path.empty()) {
        // The summary takes keys_path over below, so a script named by --keys would be lost
        // without a word.
        if (!options.keys_path.empty()) return fail(tr("--summary replays the key script it names: give no --keys"));
        if (options.trace_path == "-") return fail(tr("--summary prints on standard output, where --trace - writes"));
        // Set before the check of --snap below, so that --snap also works with --summary alone.
        options.headless = true;
        options.keys_path = options.summary_path;
    }
    if (!options.headless && !options.snaps.empty()) return fail(tr("--snap works with --headless only"));
    if (options.overwrite && options.record_path.empty()) return fail(tr("--overwrite goes with --record"));
    os::end_on_hang_up();
    // Declared outside the if, so that what check_run_files puts into it lasts until the run is
    // over.
    HeldPipes pipes;
    if (std::string error = check_run_files(options, parsed.settings_path, pipes); !error.empty()) return fail(error);

    // No value means no key script, which differs from a script without events: the window is
    // given a null pointer for the first and an empty list for the second.
    std::optional<std::vector<ScriptedEvent>> events;
    std::optional<uint64_t> script_end;  // where the recorded run ended
    if (!options.keys_path.empty()) {
        std::string text, error;
        if (!read_script(options.keys_path, text, error)) return fail(error);
        ParseResult script = parse_keyscript(text);
        if (!script.error.empty()) {
            const std::string name = options.keys_path == "-" ? tr("standard input") : options.keys_path;
            return fail(name + ":" + std::to_string(script.error_line) + ": " + script.error);
        }
        events = std::move(script.events);
        script_end = script.end;
    }
    // The window first: a core without one stops at the game's first
    // drawing call, as the PC-98 does without its graphics driver.
    bool graphics = true;
#if RENDA98_WINDOW
    std::unique_ptr<WindowHost> window;
    if (!options.headless) {
        std::string error;
        window = open_window({{options.scale, options.fullscreen, options.aspect_4_3},
                              options.fps,
                              options.stats,
                              options.bindings,
                              options.pause_on_focus_loss,
                              options.run_ahead},
                             error);
        // Not the end of the program: with graphics false, the core takes its one step further
        // down, and its status becomes the exit status.
        if (!window) report(formatted(tr("cannot open a window: %s"), error.c_str()));
        graphics = window != nullptr;
    }
#else
    if (!options.headless) {
        const std::string reason = tr("this build has none (run it with --headless)");
        report(formatted(tr("cannot open a window: %s"), reason.c_str()));
        graphics = false;
    }
#endif
    std::optional<Recorder> recorder;
    if (!options.record_path.empty()) recorder.emplace().open(options.record_path, recording_header(argc, argv));
    std::optional<ScoreKeeper> keeper;
    if (options.scores) {
        const std::string folder = scores_folder();
        if (folder.empty()) {
            return fail(formatted(tr("--scores: neither XDG_STATE_HOME nor %s says where to keep them"),
                                  os::state_home_variable()));
        }
        std::string error;
        // Ends the program before anything is played, so that no challenge is finished that could
        // not be kept.
        if (!keeper.emplace().open(folder, recording_header(argc, argv), report, error)) return fail(error);
    }
    // The pace is measured only in a window: a headless run goes as fast as it can, and --stats
    // has no effect there.
    RunWatch::Settings watching{keeper ? &*keeper : nullptr, options.stats && !options.headless, options.fps, {}};
#if RENDA98_WINDOW
    if (window) watching.caption = [&window](const char* text) { window->caption(text); };
#endif
    RunWatch watch(watching);
    Session::Settings session_settings{graphics, frame_limit(options), {}, &watch};
    if (recorder) session_settings.recordings.push_back(&*recorder);
    if (keeper) session_settings.recordings.push_back(&keeper->session());
    Session session(std::move(session_settings));
    // A replay of a recording, in the window as headless, stops where its
    // run did, not after.
    session.ends_at(script_end);
    GameCore& core = session.core();
    Trace& trace = core.trace();
    if (!options.trace_path.empty()) {
        std::string error;
        // The trace belongs to the session's core, so it can be opened only now, and must be
        // before the first step for the file to hold the calls from the start.
        if (!trace.open_file(options.trace_path, error)) {
            return fail(formatted(tr("cannot write trace '%s': %s"), options.trace_path.c_str(), error.c_str()));
        }
    }

    int status = 0;
    std::vector<std::string> snap_failures;
    // A named list, so that the choice below is between two existing vectors and copies neither.
    const std::vector<ScriptedEvent> no_keys;
    if (options.headless) {
        HeadlessHost host(options.snaps);
        status = host.run(core, events ? *events : no_keys, session.frames());
        snap_failures = host.snap_failures();
#if RENDA98_WINDOW
    } else if (window) {
        trace.set_flush_at(4096);
        status = window->run(core, events ? &*events : nullptr, session.frames());
        // Closes the window before the summary and any failure are printed.
        window.reset();
#endif
    } else {
        core.step();  // initgraph, and the stop at the first drawing call
        status = core.status();
    }
    session.finish();
    // Gives the recording the frame the run ended at, which must happen before commit() below. A
    // replay gets it back as the script's end and stops there.
    if (recorder) recorder->end(core.frames());
    if (keeper) keeper->session().end(core.frames());
    if (!options.summary_path.empty()) {
        std::fputs(summary(session.log().finished(), options.summary_tsv ? SummaryFormat::tsv : SummaryFormat::text,
                           options.fps)
                       .c_str(),
                   stdout);
    }
    // A failed write of the trace or the recording has ended the run at once.
    std::vector<std::string> failures;
    // Failures are gathered instead of returned, so that one file's failure does not keep the
    // others from being committed and reported.
    if (!trace.commit()) {
        failures.push_back(
            formatted(tr("writing trace '%s' failed: %s"), options.trace_path.c_str(), trace.error().c_str()));
    }
    if (recorder && !recorder->commit()) {
        failures.push_back(
            formatted(tr("writing recording '%s' failed: %s"), options.record_path.c_str(), recorder->error().c_str()));
    }
    if (keeper && !keeper->commit()) failures.push_back(keeper->error());
    failures.insert(failures.end(), snap_failures.begin(), snap_failures.end());
    for (const auto& failure : failures) {
        report(failure);
        // A status that the run itself set is kept; only a run that went well turns into 2.
        if (status == 0) status = 2;
    }
    return status;
}

}  // namespace platform
