// Running scenes and the whole game headless, for tests.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace harness {

// The calls of one frame, as trace lines.
using Frame = std::vector<std::string>;

// The nine globals back to their values at program start.
void reset_globals();

struct SceneRun {
    std::vector<std::string> calls;  // trace lines, comments stripped
    bool returned = false;           // the scene ended by itself
    uint64_t flips = 0;              // page flips begun
};

// Runs one scene on a fresh headless machine with graphics already open (that
// initgraph is not in `calls`), fed by the key script `script` whose stamps
// count the scene's own flips, until the scene returns or `max_frames` frames
// have run.
SceneRun run_scene(void (*scene)(), std::string_view script, uint64_t max_frames = 10000);

// Splits calls into frames at every setactivepage; element 0 holds the calls
// before the first flip.
std::vector<Frame> frames(const std::vector<std::string>& calls);

// The lines of a text split at LF (no empty line after a final LF).
std::vector<std::string> split_lines(std::string_view text);

// Trace lines with their " # ..." comments removed.
std::vector<std::string> strip_comments(std::string_view trace);

// A UTF-8 text's Shift-JIS bytes as the trace writes them (lowercase hex).
std::string sjis_hex(std::string_view utf8);

// The trace line of outtextxy at (x, y) with the text's bytes in hex.
std::string text_at(int x, int y, const std::string& hex);

// The y at which the frame draws the text `hex` at x, or kNotDrawn.
inline constexpr int kNotDrawn = -1;
int drawn_y(const Frame& frame, int x, const std::string& hex);

struct ProcessRun {
    int status = 0;
    std::string out, err;
};

// Runs the game binary (path in $RENDA98) with `args`; a non-empty `keyscript`
// is written to a temporary file and passed with --keys.
ProcessRun run_game(const std::vector<std::string>& args, std::string_view keyscript = {});

// A folder of the test's own under the temporary directory, removed with
// all it holds at the end of the scope; `dir / "name"` is a path in it.
struct TempDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("renda98-test-" + std::to_string(::getpid()));
    TempDir() { std::filesystem::create_directories(path); }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

}  // namespace harness
