// Whether a file can be written where the command line names it, asked
// before the run so that a run never ends for a path it could not use.
#pragma once

#include <string>

namespace platform {

// True when a file can be written beside `path` and renamed over it: the
// folder exists and is writable, and `path` is no directory, device, pipe
// or socket. False when `error` says why not.
bool check_writable(const std::string& path, std::string& error);

}  // namespace platform
