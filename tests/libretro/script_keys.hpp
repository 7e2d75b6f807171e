// A key script's events as a libretro frontend's keyboard delivers them.
#pragma once

#include <string>

#include "formats/keyscript.hpp"
#include "frontend.hpp"

namespace test_frontend {

// Delivers `e` to the core at once, between two frames. Empty, or what in
// the script no keyboard callback can deliver.
std::string deliver(Frontend& frontend, const platform::ScriptedEvent& e);

}  // namespace test_frontend
