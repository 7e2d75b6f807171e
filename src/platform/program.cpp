/*
 * Takes the program from its command line to its exit status. run_program() reads the key script,
 * checks the snap paths and opens the trace before it builds a backend, so that a bad argument
 * ends with status 2 before the game starts. run_on() then plays the game on the headless or the
 * window backend. Failures found after the run are printed, and change the status only if it was
 * still 0.
 */
#include "platform/program.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

#include "platform/headless.hpp"
#include "platform/keyscript.hpp"
#include "platform/machine.hpp"
#include "platform/options.hpp"
#include "platform/trace.hpp"
#include "platform/window/window_backend.hpp"

namespace platform {

namespace {

constexpr size_t kMaxScriptBytes = 64u << 20;

// Returns the status as well, so that a caller can print and leave in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "renda98: %s\n", message.c_str());
    return 2;
}

// Reads a whole key script, at most 64 MiB of it from a file of any kind (a
// pipe, a device); false when `error` says why not.
bool read_script(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "cannot read key script '" + path + "': no such file";
        return false;
    }
    // On Linux fopen can open a directory for reading and only the read fails, so it is refused
    // here with a clearer reason.
    if (std::filesystem::is_directory(status)) {
        error = "cannot read key script '" + path + "': it is a directory";
        return false;
    }
    // The unique_ptr closes the file on each return below.
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!in) {
        error = "cannot read key script '" + path + "': " + std::strerror(errno);
        return false;
    }
    char chunk[1 << 16];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in.get())) > 0) {
        text.append(chunk, n);
        // Tested after each chunk, so an endless device is stopped at most 65,536 bytes past the
        // limit. A script of exactly 67,108,864 bytes still passes.
        if (text.size() > kMaxScriptBytes) {
            error = "key script '" + path + "' is over 64 MiB";
            return false;
        }
    }
    // fread returns 0 both at the end and on an error; ferror tells them apart.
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
    // A path that does not exist yet is neither a directory nor an existing file here, so it
    // passes both tests and its folder decides.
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
    // A bare name such as shot.png has an empty parent path, which stands for the current folder.
    if (dir.empty()) dir = ".";
    if (!fs::is_directory(dir, ec)) {
        error = "no such directory '" + dir.string() + "'";
        return false;
    }
    // Creating a file and renaming it need write permission on the folder, not on the file
    // replaced.
    if (access(dir.c_str(), W_OK) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

// Runs the game on `backend` until it ends by itself or the platform ends it.
int run_on(Backend& backend, Trace& trace, const Options& options, void (*game)()) {
    Machine machine(backend, trace, options.frames);
    int status = 0;
    {
        MachineScope scope(machine);
        // RunEnded carries the status of a run ended from inside the game; a game that simply
        // returns leaves it 0. Any other exception passes through, and the close below is then not
        // reached.
        try {
            game();
        } catch (const RunEnded& ended) {
            status = ended.status;
        }
    }
    // The inner block has ended the scope, but the machine itself still lives and can say whether
    // the graphics are open.
    if (machine.graphics_open()) backend.close();
    return status;
}

}  // namespace

int run_program(int argc, char** argv, void (*game)()) {
    ParsedOptions parsed = parse_options(argc, argv);
    if (!parsed.error.empty()) return fail(parsed.error);
    const Options& options = parsed.options;
    // Help and version come before the checks on combined options, so --help with --keys but no
    // --headless still prints the help.
    if (options.help) {
        std::fputs(help_text().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("renda98 " RENDA98_VERSION);
        return 0;
    }
    if (!options.headless && (!options.keys_path.empty() || !options.snaps.empty())) {
        return fail("--keys and --snap work with --headless only");
    }

    std::vector<ScriptedEvent> events;
    if (!options.keys_path.empty()) {
        std::string text, error;
        if (!read_script(options.keys_path, text, error)) return fail(error);
        ParseResult script = parse_keyscript(text);
        if (!script.error.empty()) {
            // The reason is given as PATH:LINE: REASON, for example keys.txt:3: and then the
            // parser's error.
            return fail(options.keys_path + ":" + std::to_string(script.error_line) + ": " + script.error);
        }
        events = std::move(script.events);
    }
    for (const auto& snap : options.snaps) {
        std::string error;
        if (!check_writable(snap.path, error)) return fail("cannot write snap '" + snap.path + "': " + error);
    }
    Trace trace;
    if (!options.trace_path.empty()) {
        std::string error;
        if (!trace.open_file(options.trace_path, error)) {
            return fail("cannot write trace '" + options.trace_path + "': " + error);
        }
    }

    int status = 0;
    std::vector<std::string> failures;
    if (options.headless) {
        HeadlessBackend backend(std::move(events), options.snaps);
        status = run_on(backend, trace, options, game);
        // Kept outside this block, since the backend is destroyed at its end and the failures are
        // printed later.
        failures = backend.snap_failures();
    } else {
        trace.set_flush_at(4096);
        // The temporary that make_window_backend returns lives to the end of this statement, and
        // so through the whole run.
        status = run_on(*make_window_backend(options), trace, options, game);
    }
    if (!trace.flush()) {
        std::fprintf(stderr, "renda98: writing trace '%s' failed\n", options.trace_path.c_str());
        if (status == 0) status = 2;
    }
    for (const auto& failure : failures) {
        std::fprintf(stderr, "renda98: %s\n", failure.c_str());
        // A status the run already has is kept: 0 becomes 2, but 3 stays 3.
        if (status == 0) status = 2;
    }
    return status;
}

}  // namespace platform
