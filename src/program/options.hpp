// The command line: one table of options, which also prints --help.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/snap_request.hpp"
#include "hostkeys/key_binding.hpp"

namespace platform {

struct Options {
    bool headless = false;
    std::string keys_path;    // key script; empty: none
    std::string trace_path;   // trace file, "-" for stdout; empty: no trace
    std::string record_path;  // key script of the keys as played; empty: none
    bool overwrite = false;   // --record may replace a file already there
    uint64_t frames = 0;      // page flips to run before stopping; 0: frame_limit's default
    std::vector<SnapRequest> snaps;
    int scale = 0;  // window: whole factor; 0: any size, the largest that fits
    bool fullscreen = false;
    bool aspect_4_3 = false;           // window: pixels 1.2 times as tall as wide
    double fps = 60.0;                 // window: frames a second
    bool stats = false;                // window: pace summary on stderr at exit
    std::vector<KeyBinding> bindings;  // window: --map, in order given
    bool pause_on_focus_loss = false;  // window: pause while another window has the keyboard
    int run_ahead = 0;                 // window: frames shown ahead of the game's own
    std::string summary_path;          // key script to replay headless and summarise; empty: none
    bool summary_tsv = false;          // the summary as a tab-separated table
    std::string share_path;            // key script to print a replay link of; empty: none
    std::string page_url;              // the game's web page, for --share; empty: not known
    bool scores = false;               // keep each finished challenge in the player's scores file
    bool bests = false;                // print the kept bests and stop
    std::string config_path;           // settings file to read; empty: the player's own, if any
    bool no_config = false;            // read no settings file
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    Options options;
    std::string error;          // empty when the command line is good
    std::string settings_path;  // the settings file read; empty: none
};

// The frames a run lasts: --frames when given; else a headless run stops
// after 1000000 (so that a script that never ends the game still ends), and
// a game played or watched in a window goes on until it is closed.
uint64_t frame_limit(const Options& options);

// The command line, over what `start` has set already (a settings file).
ParsedOptions parse_options(int argc, char** argv, Options start = {});
// One line `name = value` of a settings file: the option of that long name,
// if a settings file may set it, a flag from yes or no. Returns what is
// wrong, empty when the option is set.
std::string set_from_settings(Options& options, std::string_view name, std::string_view value);
std::string help_text();

}  // namespace platform
