// The window's help (F1): how to play and the keys, in the player's
// language, drawn over the game's picture in a box, in the game's own
// 16-dot font, so that it is as sharp as the picture at any size. The keys
// it names are the player's own: the board's, as --map and the settings
// file have changed them.
#pragma once

#include <string>
#include <vector>

#include "hostkeys/key_binding.hpp"
#include "machine/raster.hpp"

namespace platform {

class HelpScreen {
public:
    // The lines in the player's language, with the keys `bindings` (the
    // player's --map, in order given) leave each of the game's keys, made
    // once.
    explicit HelpScreen(const std::vector<KeyBinding>& bindings);

    // `out` becomes `picture` with the help over it.
    void draw_over(const Page& picture, Page& out) const;

    // The lines as shown, in Shift-JIS (the font's own encoding).
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

}  // namespace platform
