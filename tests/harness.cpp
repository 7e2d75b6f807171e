/*
 * Runs scenes or the whole game without a window and turns what they did into text that tests
 * compare. A scene runs in this process: its key script is parsed and queued, a frame driver steps
 * it, and the in-memory trace comes back as lines in a SceneRun. Helpers then cut those lines into
 * frames, pick out drawn texts and build the expected lines in the trace's own form. A whole game
 * runs as a child process instead, with its streams redirected to files in a temporary folder that
 * are read back once it has ended.
 */
#include "harness.hpp"

#include <grp.h>
#include <iconv.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "formats/keyscript.hpp"
#include "machine/hex.hpp"
#include "machine/machine.hpp"

namespace harness {

// Empty lines in the middle are kept: "a\n\nb\n" gives "a", "" and "b". An empty text gives no
// lines.
std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The field after the last tab is added even when empty, so "a\t" gives two fields and an empty
// row gives one.
std::vector<std::string> tab_fields(std::string_view row) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t tab; (tab = row.find('\t', start)) != std::string_view::npos; start = tab + 1)
        out.emplace_back(row.substr(start, tab - start));
    out.emplace_back(row.substr(start));
    return out;
}

std::vector<std::string> strip_comments(std::string_view trace) {
    std::vector<std::string> lines = split_lines(trace);
    for (auto& line : lines) {
        if (auto hash = line.find(" #"); hash != std::string::npos) line.resize(hash);
    }
    return lines;
}

namespace {

// Shared by both run_scene overloads: start_scene is whatever callable makes the Scene from the
// game. A script that does not parse throws before a machine is built.
template <class Start>
SceneRun run_started(Start start_scene, std::string_view script, uint64_t max_frames, const Globals& start) {
    platform::ParseResult parsed = platform::parse_keyscript(script);
    if (!parsed.error.empty()) {
        throw std::invalid_argument("key script line " + std::to_string(parsed.error_line) + ": " + parsed.error);
    }
    platform::Trace trace;
    // The trace is kept in memory, to be read back through contents() after the run.
    trace.open_memory();
    platform::Machine machine(trace);
    for (const platform::ScriptedEvent& event : parsed.events) machine.queue(event);
    Game game(machine, start);
    int16_t gd = 0, gm = 0;
    // Graphics are opened here, ahead of the scene, which leaves an initgraph line at the head of
    // the trace; it is taken off again below.
    game.initgraph(&gd, &gm, "");
    Scene scene = start_scene(game);
    FrameDriver driver(scene);
    while (!driver.done() && machine.flips() < max_frames) driver.step();
    SceneRun run;
    // False when the flip limit stopped the loop before the scene returned.
    run.returned = driver.done();
    run.flips = machine.flips();
    // Copies the globals out, since the game and its machine end with this function.
    run.globals = game;
    run.calls = strip_comments(trace.contents());
    if (!run.calls.empty() && run.calls.front() == "initgraph") run.calls.erase(run.calls.begin());
    return run;
}

}  // namespace

SceneRun run_scene(SceneOf scene, std::string_view script, uint64_t max_frames, const Globals& start) {
    return run_started(scene, script, max_frames, start);
}

SceneRun run_scene(GameScene scene, std::string_view script, uint64_t max_frames, const Globals& start) {
    return run_started([scene](Game& game) { return (game.*scene)(); }, script, max_frames, start);
}

// Starts with one empty frame, so back() is valid even before the first setactivepage; that call
// is itself the first line of the frame it opens.
std::vector<Frame> frames(const std::vector<std::string>& calls) {
    std::vector<Frame> out(1);
    for (const auto& c : calls) {
        if (c.starts_with("setactivepage")) out.emplace_back();
        out.back().push_back(c);
    }
    return out;
}

std::vector<std::string> texts(const Frame& frame) {
    std::vector<std::string> out;
    for (const auto& c : frame) {
        // Skips the 10 characters of "outtextxy ", leaving the coordinates and the hex.
        if (c.starts_with("outtextxy ")) out.push_back(c.substr(10));
    }
    return out;
}

std::string sjis_hex(std::string_view utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert UTF-8 to CP932");
    std::string in(utf8);
    // Room for two bytes per input byte and a little more; iconv counts ol down as it writes, so
    // the size less ol is the length produced.
    std::string out(in.size() * 2 + 4, '\0');
    char* ip = in.data();
    size_t il = in.size();
    char* op = out.data();
    size_t ol = out.size();
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) throw std::runtime_error("text has no Shift-JIS form");
    out.resize(out.size() - ol);
    std::string hex;
    for (unsigned char b : out) platform::append_hex(hex, b);
    // An empty text is written as "-", which keeps a field in its place on the line.
    return hex.empty() ? "-" : hex;
}

std::string text_at(int x, int y, const std::string& hex) {
    return "outtextxy " + std::to_string(x) + " " + std::to_string(y) + " " + hex;
}

// The first matching call wins when a frame draws the same text at x more than once.
int drawn_y(const Frame& frame, int x, const std::string& hex) {
    for (const auto& call : frame) {
        std::istringstream in(call);
        std::string op, text;
        int cx = 0, cy = 0;
        if (in >> op >> cx >> cy >> text && op == "outtextxy" && cx == x && text == hex) return cy;
    }
    return kNotDrawn;
}

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string gunzip(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) throw std::runtime_error("cannot open " + path);
    std::string text;
    char chunk[1 << 16];
    int n = 0;
    while ((n = gzread(file, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(n));
    // gzread gives 0 at the end and a negative number on an error. The file is closed before the
    // throw, so a failed read does not leak it.
    const bool failed = n < 0;
    gzclose(file);
    if (failed) throw std::runtime_error("cannot read " + path);
    return text;
}

TempDir::TempDir() {
    // mkdtemp writes the name it chose over the XXXXXX in this string.
    std::string name = (std::filesystem::temp_directory_path() / "renda98-test-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
    path_ = name;
}

TempDir::~TempDir() {
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

bool on_windows() {
    const char* system = std::getenv("RENDA98_SYSTEM");
    return system != nullptr && std::string_view(system) == "windows";
}

ProcessRun run_game(const std::vector<std::string>& args, std::string_view keyscript, const Launch& launch) {
    const char* binary = std::getenv("RENDA98");
    if (binary == nullptr) throw std::runtime_error("RENDA98 is not set (run the tests through ctest)");
    return run_binary(binary, args, keyscript, launch);
}

// The child sets itself up in a fixed order: streams, environment, limits, user, parent-death
// signal, then exec. The parent waits for it and reads its output before `dir` goes and takes the
// files along.
ProcessRun run_binary(const std::string& binary, const std::vector<std::string>& args, std::string_view keyscript,
                      const Launch& launch) {
    const TempDir dir;
    std::vector<std::string> argv_strings{binary};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    if (!keyscript.empty()) {
        std::ofstream(dir / "keys.txt") << keyscript;
        argv_strings.push_back("--keys");
        argv_strings.push_back(dir / "keys.txt");
    }
    std::ofstream(dir / "in") << launch.input;
    const std::string in_path = launch.input.empty() ? "/dev/null" : dir / "in";
    const std::string out_path = dir / "out", err_path = dir / "err";
    std::vector<char*> argv;
    // These pointers reach into argv_strings, which must not grow or change from here on.
    for (auto& s : argv_strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    // A copy, because putenv takes a writable string and keeps the pointer rather than the text.
    std::vector<std::string> env_strings = launch.env;
    const passwd* user = nullptr;
    // Without root the user cannot be changed, so as_user then has no effect.
    if (launch.as_user && geteuid() == 0) {
        user = getpwnam("nobody");
        if (user == nullptr) throw std::runtime_error("no user 'nobody' to run the game as");
        // The key script where that user reads it.
        namespace fs = std::filesystem;
        // mkdtemp makes the folder for its owner alone; the execute bits let others reach a file
        // by name without listing the folder.
        fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        if (!keyscript.empty()) {
            fs::permissions(dir / "keys.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                  fs::perms::others_read);
        }
    }
    // What this process has not written out yet would be written again by
    // the child, as it reopens its standard streams.
    std::fflush(nullptr);
    // Taken before the fork: if the parent dies before the child's prctl call, no signal would
    // come, but getppid then differs from this and the child quits.
    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        // Opened while the child still has its first user, who owns the folder; the open streams
        // stay usable after the change to nobody.
        std::freopen(in_path.c_str(), "r", stdin);
        std::freopen(out_path.c_str(), "w", stdout);
        std::freopen(err_path.c_str(), "w", stderr);
        for (auto& e : env_strings) putenv(e.data());
        if (launch.max_file_bytes != RLIM_INFINITY) {
            // As a shell's `ulimit -f` leaves it: a write past the limit
            // sends SIGXFSZ, which ends a program that does not ignore it.
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{launch.max_file_bytes, launch.max_file_bytes};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (launch.max_data_bytes != RLIM_INFINITY) {
            const rlimit limit{launch.max_data_bytes, launch.max_data_bytes};
            setrlimit(RLIMIT_DATA, &limit);
        }
        // The groups go first and the user last, since after setuid the process may no longer
        // change its groups.
        if (user != nullptr && (setgroups(0, nullptr) != 0 || setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0)) {
            _exit(126);
        }
        // A test killed at its time limit takes its game with it: a game
        // left running on its own would write its trace until the disk is
        // full. Set after the user is changed, which clears it.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(125);
        // Returns only on failure, so exit status 127 means that the binary could not be started.
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    ProcessRun run;
    // A death by signal is reported as a shell does: SIGKILL, number 9, gives 137.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.out = slurp(out_path);
    run.err = slurp(err_path);
    return run;
}

}  // namespace harness
