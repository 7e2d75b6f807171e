// Whether a file can be written where the command line names it, asked
// before the run so that a run never ends for a path it could not use.
#pragma once

#include <string>

namespace platform {

// What may stand at the path already, besides a regular file.
enum class InPlace : bool {
    refused,  // nothing else: a snap, which would replace a pipe
    written,  // a device or a pipe, written to as it is (a trace to /dev/null)
};

// True when a file can be written beside `path` and renamed over it: the
// folder exists and is writable, and `path` is no directory (nor, unless
// `in_place` allows it, a device, pipe or socket). False when `error` says
// why not, in the system's words.
bool check_writable(const std::string& path, InPlace in_place, std::string& error);

}  // namespace platform
