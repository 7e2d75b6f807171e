/*
 * Finds a free name by trying to create each numbered file in turn, then has the PNG written over
 * the empty file that claimed it; failures come back as text in the result.
 */
#include "backends/window/screenshot.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "formats/png.hpp"
#include "messages/messages.hpp"
#include "os/os.hpp"

namespace platform {

namespace {
// The last message spells this limit out, so the two change together.
constexpr int kMaxNumber = 9999;
}

Screenshot save_screenshot(const Page& page, const std::string& dir) {
    Screenshot shot;
    for (int n = 1; n <= kMaxNumber; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "renda98-%04d.png", n);
        const std::string path = dir + "/" + name;
        // Creating the file exclusively claims the name, even against another
        // copy of the game saving at the same moment.
        std::FILE* claimed = os::create_new(path, 0644);
        if (claimed == nullptr) {
            // Only a taken name moves on to the next number; any other error, such as a missing
            // directory, ends the search.
            if (errno == EEXIST) continue;
            shot.error = formatted(tr("cannot create '%s': %s"), path.c_str(), std::strerror(errno));
            return shot;
        }
        std::fclose(claimed);
        if (!write_png(page, path, shot.error)) {
            // Left in place, the claimed file would use up its number for later saves.
            os::remove(path);
            shot.error = formatted(tr("cannot write '%s': %s"), path.c_str(), shot.error.c_str());
            return shot;
        }
        shot.saved = true;
        shot.path = path;
        return shot;
    }
    shot.error = formatted(tr("every name from renda98-0001.png to renda98-9999.png is taken in '%s'"), dir.c_str());
    return shot;
}

}  // namespace platform
