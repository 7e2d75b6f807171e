// Whether a file can be written where the command line names it, asked
// before the run so that a run never ends for a path it could not use.
#pragma once

#include <string>
#include <vector>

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

// True when `path` can be written where it is, appended to: a regular file
// that is writable itself, or none yet where check_writable would allow
// one. False when `error` says why not.
bool check_appendable(const std::string& path, std::string& error);

// The named pipes a run writes to, held open from the check to the run's
// end. A pipe is opened for writing without waiting: one that no one reads
// is refused at once instead of waited on, maybe forever; and one that is
// read stays open, so its reader never sees an end before the run writes.
class HeldPipes {
public:
    HeldPipes() = default;
    ~HeldPipes();
    HeldPipes(const HeldPipes&) = delete;
    HeldPipes& operator=(const HeldPipes&) = delete;

    // Holds the named pipe at `path`; false when `error` says why not.
    bool hold(const std::string& path, std::string& error);

private:
    std::vector<int> held_;
};

}  // namespace platform
