// How a run ends from inside a platform call.
#pragma once

namespace platform {

// Thrown from inside a platform call to end the run from any scene (frame
// limit, window closed, signal, a trace or a recording that cannot be
// written); the program catches it, closes graphics and exits with
// `status`. The scenes never see it.
struct RunEnded {
    int status = 0;
};

}  // namespace platform
