// Pages as PNG pictures: two colours, one bit a pixel.
#pragma once

#include <string>

#include "machine/raster.hpp"

namespace platform {

// Writes the page to `path` whole or not at all (a temporary beside it is
// renamed into place). False, with the reason, when it cannot be written.
bool write_png(const Page& page, const std::string& path, std::string& error);

}  // namespace platform
