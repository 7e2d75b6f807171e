// The comment lines a recording begins with.
#pragma once

#include <string>
#include <vector>

namespace platform {

// What made the recording, when, and the command line that made it, quoted
// so that it can be pasted into a shell.
std::vector<std::string> recording_header(int argc, char** argv);

}  // namespace platform
