// F12: what the screen shows, saved as a PNG that never overwrites an
// earlier one.
#pragma once

#include <string>

#include "machine/raster.hpp"

namespace platform {

struct Screenshot {
    bool saved = false;
    std::string path;   // the file written, when saved
    std::string error;  // why not, when not saved
};

// Writes the page into `dir` as renda98-NNNN.png, NNNN the lowest number
// from 0001 whose file does not exist yet.
Screenshot save_screenshot(const Page& page, const std::string& dir);

}  // namespace platform
