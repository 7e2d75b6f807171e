// Running scenes and the whole game headless, for tests.
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.hpp"

namespace harness {

// The calls of one frame, as trace lines.
using Frame = std::vector<std::string>;

struct SceneRun {
    std::vector<std::string> calls;  // trace lines, comments stripped
    bool returned = false;           // the scene ended by itself
    uint64_t flips = 0;              // page flips begun
    Globals globals;                 // as the scene left them
};

// A scene of the game, or a test's own coroutine on the game.
using SceneOf = Scene (*)(Game& game);
using GameScene = Scene (Game::*)();

// Runs one scene on a fresh machine with graphics already open (that
// initgraph is not in `calls`) and the globals at `start`, fed by the key
// script `script` whose stamps count the scene's own flips, until the scene
// returns or `max_frames` frames have run.
SceneRun run_scene(SceneOf scene, std::string_view script, uint64_t max_frames = 10000, const Globals& start = {});
SceneRun run_scene(GameScene scene, std::string_view script, uint64_t max_frames = 10000, const Globals& start = {});

// Splits calls into frames at every setactivepage; element 0 holds the calls
// before the first flip.
std::vector<Frame> frames(const std::vector<std::string>& calls);

// The lines of a text split at LF (no empty line after a final LF).
std::vector<std::string> split_lines(std::string_view text);

// The fields of a tab-separated row (a summary's, a scores file's).
std::vector<std::string> tab_fields(std::string_view row);

// Trace lines with their " # ..." comments removed.
std::vector<std::string> strip_comments(std::string_view trace);

// The texts drawn in a frame, as "X Y HEX".
std::vector<std::string> texts(const Frame& frame);

// A UTF-8 text's Shift-JIS bytes as the trace writes them (lowercase hex).
std::string sjis_hex(std::string_view utf8);

// The trace line of outtextxy at (x, y) with the text's bytes in hex.
std::string text_at(int x, int y, const std::string& hex);

// The y at which the frame draws the text `hex` at x, or kNotDrawn.
inline constexpr int kNotDrawn = -1;
int drawn_y(const Frame& frame, int x, const std::string& hex);

// A whole file's bytes; empty when it cannot be read.
std::string slurp(const std::filesystem::path& path);
// A gzipped file's bytes, unpacked; throws when it cannot be read.
std::string gunzip(const std::string& path);

// A fresh folder of the test's own, removed with all it holds at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // The path of `name` in the folder.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

struct ProcessRun {
    int status = 0;
    std::string out, err;
};

// How the game is started, beyond its arguments.
struct Launch {
    std::string_view input;                 // its standard input; empty: /dev/null
    std::vector<std::string> env;           // NAME=VALUE, set for the run
    rlim_t max_file_bytes = RLIM_INFINITY;  // as `ulimit -f`: a write past it sends SIGXFSZ
    rlim_t max_data_bytes = RLIM_INFINITY;  // as `ulimit -d`: the heap and the rest of its data
    // Run as a user who is not root (nobody) when the tests run as root:
    // root writes and reads whatever a file's mode says.
    bool as_user = false;
};

// Whether the game under test is the Windows build (make test-windows runs
// it under wine, with RENDA98_SYSTEM=windows).
bool on_windows();

// Runs the game binary (path in $RENDA98) with `args`; a non-empty `keyscript`
// is written to a temporary file and passed with --keys.
ProcessRun run_game(const std::vector<std::string>& args, std::string_view keyscript = {}, const Launch& launch = {});
// The same with the game binary at `binary`.
ProcessRun run_binary(const std::string& binary, const std::vector<std::string>& args, std::string_view keyscript = {},
                      const Launch& launch = {});

}  // namespace harness
