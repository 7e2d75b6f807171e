// A page a run is asked to save as PNG: what the command line reads and the
// headless host writes.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct SnapRequest {
    uint64_t frame;    // after this page flip (1 = the first)
    std::string path;  // PNG file
};

}  // namespace platform
