// The files one run reads and writes, checked together before any of them
// is opened: a run that is refused changes nothing on disk.
#pragma once

#include <string>
#include <vector>

#include "program/options.hpp"
#include "program/writable.hpp"

namespace platform {

// Checks every output of `options` (and the settings file read, at
// `settings_path` when not empty): each can be written, a recording is
// not written over one already there unless --overwrite says so, and no one
// file has two roles (by device and inode, or by path for a file that is not
// there yet; "-" is the standard streams, never a file). Empty when all is
// well; else the one line saying what is wrong. A path that is a symbolic
// link is checked, and later written, where the link leads. A named pipe
// to be written is held open in `pipes` for the run.
std::string check_run_files(const Options& options, const std::string& settings_path, HeldPipes& pipes);

}  // namespace platform
