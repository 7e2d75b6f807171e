// The backend a player uses: a window on SDL2, paced frames, and the PC
// keyboard as a PC-98 one.
#pragma once

#include <memory>

#include "platform/backend.hpp"
#include "platform/options.hpp"

namespace platform {

std::unique_ptr<Backend> make_window_backend(const Options& options);

}  // namespace platform
