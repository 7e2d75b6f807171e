// The player's settings file: the window's options and the keys, kept in
// $XDG_CONFIG_HOME/renda98/renda98.conf (~/.config/renda98/renda98.conf
// when that is not set), one `option = value` a line:
//
//   # a laptop's keys for the alternating mode
//   map = Z=kp1
//   map = X=kp2
//   scale = 3
//   fullscreen = yes
//
// Options by their long names; a flag takes yes or no. A `#` at the start
// of a line or after a blank begins a comment. The command line overrides
// the file; it may set only what the command line can.
#pragma once

#include <string>
#include <string_view>

#include "program/options.hpp"

namespace platform {

// Where the player's own settings file is looked for; empty when neither
// XDG_CONFIG_HOME nor HOME says.
std::string default_settings_path();

// Sets `options` from a settings file's text; returns "LINE: what is wrong"
// for the first bad line, empty when all are good.
std::string apply_settings(std::string_view text, Options& options);

// The command line over the settings file it calls for: --config FILE, or
// else the player's own file when it is there, except in headless runs (so
// that tests and replays never depend on a player's settings), or none with
// --no-config. A bad file is an error naming FILE:LINE.
ParsedOptions parse_options_and_settings(int argc, char** argv);

}  // namespace platform
