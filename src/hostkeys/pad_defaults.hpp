// The game on a pad, whatever serves the pad (SDL's game controllers, a
// libretro frontend's RetroPad): the face buttons for the keys of the menus
// and the launch, the shoulders for the alternating mode's keypad 1 and 2.
#pragma once

#include <cstdint>
#include <span>

#include "hostkeys/key_binding.hpp"

namespace platform {

// A pad's buttons by their place, as both SDL and libretro lay them out.
enum class PadButton : uint8_t { south, east, start, back, dpad_up, dpad_down, left_shoulder, right_shoulder };

struct PadDefault {
    PadButton button;
    Pc98Key key;
};

// The PC-98 key each button plays unless the player chose another.
std::span<const PadDefault> pad_defaults();

}  // namespace platform
