/*
 * Turns a command line into one run of the game and an exit status. The options are parsed first,
 * then the key script, the snap paths, the trace and the recorder are made ready in that order,
 * and a failure in one of them prints a message and returns 2 before a backend is made. The game
 * then runs on the headless or the window backend with the same trace, recorder and frame count.
 * Last, failed writes are reported, and they change the status only if the run itself ended with
 * 0.
 */
#include "host/program.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

#include "backends/headless/headless.hpp"
#include "host/keyscript.hpp"
#include "host/options.hpp"
#include "host/recorder.hpp"
#include "host/run.hpp"
#include "machine/trace.hpp"
#include "backends/window/window_backend.hpp"

namespace platform {

namespace {

// 64 * 2^20 = 67,108,864 bytes. A script of just this size still passes, as only a larger one is
// refused.
constexpr size_t kMaxScriptBytes = 64u << 20;

// Returns the status for bad input, so that a caller can print the reason and leave in one
// statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "renda98: %s\n", message.c_str());
    return 2;
}

// Reads a whole key script, at most 64 MiB of it from a file of any kind (a
// pipe, a device); false when `error` says why not.
bool read_script(const std::string& path, std::string& text, std::string& error) {
    // With an error_code a failed lookup is reported in `ec`; the form without one would throw.
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "cannot read key script '" + path + "': no such file";
        return false;
    }
    // On Linux fopen can open a directory for reading and only the read fails, so the case is
    // caught here with a clearer message.
    if (std::filesystem::is_directory(status)) {
        error = "cannot read key script '" + path + "': it is a directory";
        return false;
    }
    // The file is closed on every way out, the early returns included.
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!in) {
        error = "cannot read key script '" + path + "': " + std::strerror(errno);
        return false;
    }
    char chunk[1 << 16];
    size_t n;
    // The size is tested after each chunk, so a device that never ends is given up at most 64 KiB
    // past the limit. Chunks are added to what `text` already holds: the caller passes it empty.
    while ((n = std::fread(chunk, 1, sizeof chunk, in.get())) > 0) {
        text.append(chunk, n);
        if (text.size() > kMaxScriptBytes) {
            error = "key script '" + path + "' is over 64 MiB";
            return false;
        }
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    if (std::ferror(in.get())) {
        error = "cannot read key script '" + path + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

// A snap is written at the end of a frame; say now if it could never be.
bool check_writable(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A path where nothing exists yet passes this test and the next, and its folder alone then
    // decides.
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status)) {
        error = "it is a directory";
        return false;
    }
    // A snap is written beside its path and renamed over it: never over a
    // device, a pipe or a socket.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = "it is not a regular file";
        return false;
    }
    fs::path dir = fs::path(path).parent_path();
    // A bare name such as `a.bmp` has no parent path; its folder is the current one.
    if (dir.empty()) dir = ".";
    if (!fs::is_directory(dir, ec)) {
        error = "no such directory '" + dir.string() + "'";
        return false;
    }
    // Making a file and renaming it over another needs write permission on the folder, not on the
    // old file.
    if (access(dir.c_str(), W_OK) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

// The comment lines a recording begins with: what made it, when, and how.
std::vector<std::string> recording_header(int argc, char** argv) {
    // Stays empty if localtime_r fails; the header line then reads "recorded " with no date.
    char date[64] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S %z", &local);
    std::string command = "renda98";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An empty argument does not count as plain, so it is written as '' and still shows as an
        // argument.
        const bool plain = !arg.empty() && arg.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                                 "0123456789_-+=.,:/@%") == std::string_view::npos;
        command += ' ';
        if (plain) {
            command += arg;
            continue;
        }
        command += '\'';
        // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped
        // quote added and the quoting opened again: it's becomes 'it'\''s'.
        for (char c : arg) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += '\'';
    }
    return {
        "renda98 " RENDA98_VERSION " key recording; replay: renda98 --keys FILE (add --headless --trace T for its trace)",
        std::string("recorded ") + date,
        "options: " + command,
    };
}

}  // namespace

int run_program(int argc, char** argv, void (*game)()) {
    ParsedOptions parsed = parse_options(argc, argv);
    if (!parsed.error.empty()) return fail(parsed.error);
    const Options& options = parsed.options;
    // Help and version are answered on stdout with status 0 before any file is touched.
    if (options.help) {
        std::fputs(help_text().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("renda98 " RENDA98_VERSION);
        return 0;
    }
    if (!options.headless && !options.snaps.empty()) return fail("--snap works with --headless only");

    // No value means that no script was given, which differs from a script without events. The
    // window backend is handed that difference; the headless one gets an empty list in both cases.
    std::optional<std::vector<ScriptedEvent>> events;
    if (!options.keys_path.empty()) {
        std::string text, error;
        if (!read_script(options.keys_path, text, error)) return fail(error);
        ParseResult script = parse_keyscript(text);
        if (!script.error.empty()) {
            return fail(options.keys_path + ":" + std::to_string(script.error_line) + ": " + script.error);
        }
        events = std::move(script.events);
    }
    // Done before the trace and the recorder are opened, so a bad snap path ends the run without
    // touching either.
    for (const auto& snap : options.snaps) {
        std::string error;
        if (!check_writable(snap.path, error)) return fail("cannot write snap '" + snap.path + "': " + error);
    }
    // Made even when no trace was asked for, since run_game takes a reference; only the opening
    // depends on the option.
    Trace trace;
    if (!options.trace_path.empty()) {
        std::string error;
        if (!trace.open_file(options.trace_path, error)) {
            return fail("cannot write trace '" + options.trace_path + "': " + error);
        }
    }
    std::optional<Recorder> recorder;
    if (!options.record_path.empty()) {
        std::string error;
        // emplace() returns the new Recorder, which is therefore built and opened in one
        // expression.
        if (!recorder.emplace().open(options.record_path, recording_header(argc, argv), error)) {
            return fail("cannot write recording '" + options.record_path + "': " + error);
        }
    }
    // Points into `recorder`, which has to outlive the run. Null when no recording was asked for,
    // which run_game accepts.
    Recorder* recording = recorder ? &*recorder : nullptr;

    int status = 0;
    // Declared outside the branch because the headless backend that reports them is gone once the
    // branch ends.
    std::vector<std::string> failures;
    if (options.headless) {
        HeadlessBackend backend(std::move(events).value_or(std::vector<ScriptedEvent>{}), options.snaps);
        status = run_game(backend, trace, recording, options.frames, game);
        failures = backend.snap_failures();
    } else {
        trace.set_flush_at(4096);
        const WindowSettings settings{{options.scale, options.fullscreen, options.aspect_4_3}, options.fps, options.stats};
        status = run_game(*make_window_backend(settings, std::move(events)), trace, recording, options.frames, game);
    }
    // This and the two checks below all run, so each failure is printed. A status that is already
    // set stays: 255 from the run remains 255 even if the trace fails too.
    if (!trace.flush()) {
        std::fprintf(stderr, "renda98: writing trace '%s' failed\n", options.trace_path.c_str());
        if (status == 0) status = 2;
    }
    if (recorder && !recorder->flush()) {
        std::fprintf(stderr, "renda98: writing recording '%s' failed\n", options.record_path.c_str());
        if (status == 0) status = 2;
    }
    for (const auto& failure : failures) {
        std::fprintf(stderr, "renda98: %s\n", failure.c_str());
        if (status == 0) status = 2;
    }
    return status;
}

}  // namespace platform
