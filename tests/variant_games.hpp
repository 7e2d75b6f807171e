// The variant games: whole games whose numbers sit close to a rounding
// edge, each with the digest of the trace the x87 build writes of it.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>

namespace variant_games {

enum class Mode { space, keypad };

struct Variant {
    Mode mode;
    int power_frame;  // the flip at which Space fixes the power
    int hits;
    int every;        // flips from one hit to the next
    uint64_t digest;  // of the trace the x87 build writes
};

// Return on the title (after a Space that switches to the keypad mode), the
// power fixed at `power_frame` and the gauge left in the next frame; the hits
// from the charge screen's second frame on, then Return, which launches;
// long after the ball has stopped, Return for the score and ESC.
std::string key_script(const Variant& v);

std::string name_of(const Variant& v);
// How a test names a variant it runs.
void PrintTo(const Variant& v, std::ostream* out);

// Every variant.
std::span<const Variant> variants();

}  // namespace variant_games
