#include "hostkeys/pad_defaults.hpp"

namespace platform {

namespace {

constexpr PadDefault kPadDefaults[] = {
    {PadButton::south, {0x34, 32}},            // Space
    {PadButton::east, {0x1C, 13}},             // Return
    {PadButton::start, {0x1C, 13}},            // Return
    {PadButton::back, {0x00, 27}},             // ESC
    {PadButton::dpad_up, {0x3A, 11}},          // cursor up
    {PadButton::dpad_down, {0x3D, 10}},        // cursor down
    {PadButton::left_shoulder, {0x4A, '1'}},   // keypad 1
    {PadButton::right_shoulder, {0x4B, '2'}},  // keypad 2
};

}  // namespace

std::span<const PadDefault> pad_defaults() { return kPadDefaults; }

}  // namespace platform
