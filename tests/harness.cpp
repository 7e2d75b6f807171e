#include "harness.hpp"

#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/globals.hpp"
#include "backends/headless/headless.hpp"
#include "host/keyscript.hpp"
#include "machine/machine.hpp"
#include "machine/screen.hpp"

namespace harness {

void reset_globals() {
    ::y = 320;
    m = 0;
    ero = 0;
    nin = 1;
    ::x = 380.0;
    top = 0.0;
    active = 0;
    hiki = 0.0;
    modo = 0.0;
}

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

std::vector<std::string> strip_comments(std::string_view trace) {
    std::vector<std::string> lines = split_lines(trace);
    for (auto& line : lines) {
        if (auto hash = line.find(" #"); hash != std::string::npos) line.resize(hash);
    }
    return lines;
}

SceneRun run_scene(void (*scene)(), std::string_view script, uint64_t max_frames) {
    platform::ParseResult parsed = platform::parse_keyscript(script);
    if (!parsed.error.empty()) {
        throw std::invalid_argument("key script line " + std::to_string(parsed.error_line) + ": " + parsed.error);
    }
    platform::HeadlessBackend backend(std::move(parsed.events), {});
    platform::Trace trace;
    trace.open_memory();
    platform::Machine machine(backend, trace, max_frames);
    platform::MachineScope scope(machine);
    SceneRun run;
    int16_t gd = 0, gm = 0;
    ::initgraph(&gd, &gm, "");
    try {
        scene();
        run.returned = true;
    } catch (const platform::RunEnded&) {
    }
    run.flips = machine.flips();
    run.calls = strip_comments(trace.contents());
    if (!run.calls.empty() && run.calls.front() == "initgraph") run.calls.erase(run.calls.begin());
    return run;
}

std::vector<Frame> frames(const std::vector<std::string>& calls) {
    std::vector<Frame> out(1);
    for (const auto& c : calls) {
        if (c.starts_with("setactivepage")) out.emplace_back();
        out.back().push_back(c);
    }
    return out;
}

std::string sjis_hex(std::string_view utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert UTF-8 to CP932");
    std::string in(utf8);
    std::string out(in.size() * 2 + 4, '\0');
    char* ip = in.data();
    size_t il = in.size();
    char* op = out.data();
    size_t ol = out.size();
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) throw std::runtime_error("text has no Shift-JIS form");
    out.resize(out.size() - ol);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : out) {
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return hex.empty() ? "-" : hex;
}

std::string text_at(int x, int y, const std::string& hex) {
    return "outtextxy " + std::to_string(x) + " " + std::to_string(y) + " " + hex;
}

int drawn_y(const Frame& frame, int x, const std::string& hex) {
    for (const auto& call : frame) {
        std::istringstream in(call);
        std::string op, text;
        int cx = 0, cy = 0;
        if (in >> op >> cx >> cy >> text && op == "outtextxy" && cx == x && text == hex) return cy;
    }
    return kNotDrawn;
}

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

ProcessRun run_game(const std::vector<std::string>& args, std::string_view keyscript) {
    const char* binary = std::getenv("RENDA98");
    if (binary == nullptr) throw std::runtime_error("RENDA98 is not set (run the tests through ctest)");
    char dir_template[] = "/tmp/renda98-test-XXXXXX";
    const char* dir = mkdtemp(dir_template);
    if (dir == nullptr) throw std::runtime_error("cannot make a temporary directory");
    std::string base = dir;
    std::vector<std::string> argv_strings{binary};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    if (!keyscript.empty()) {
        std::ofstream(base + "/keys.txt") << keyscript;
        argv_strings.push_back("--keys");
        argv_strings.push_back(base + "/keys.txt");
    }
    std::string out_path = base + "/out", err_path = base + "/err";
    pid_t pid = fork();
    if (pid == 0) {
        std::freopen(out_path.c_str(), "w", stdout);
        std::freopen(err_path.c_str(), "w", stderr);
        std::vector<char*> argv;
        for (auto& s : argv_strings) argv.push_back(s.data());
        argv.push_back(nullptr);
        execv(binary, argv.data());
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    ProcessRun run;
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.out = slurp(out_path);
    run.err = slurp(err_path);
    std::remove(out_path.c_str());
    std::remove(err_path.c_str());
    std::remove((base + "/keys.txt").c_str());
    rmdir(dir);
    return run;
}

}  // namespace harness
