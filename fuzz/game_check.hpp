// The whole game, headless, under any stream of key events.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/keyscript.hpp"

namespace fuzzcheck {

// Bytes to key events, three bytes an event (a short tail is dropped):
//   byte 0: bits 0-1 the action (0 down, 1 up, 2 tap, 3 char), bits 2-7
//           the poll k of the stamp (0-63);
//   byte 1: the key, an index into the key-name table (modulo its size),
//           or for char the character code itself;
//   byte 2: its low 6 bits, frames since the previous event's frame (0-63):
//           the stamp's n grows by them.
// A stamp that would fall before the previous one takes the previous one.
// At most 4096 events.
std::vector<platform::ScriptedEvent> decode_events(std::string_view bytes);

// Frames the run of `events` is given: up to the last event's frame and 8
// more, at most 1200.
uint64_t frames_for(const std::vector<platform::ScriptedEvent>& events);

// Runs the whole game on the decoded events, watched by the invariant
// checker (tests/invariants.hpp). Returns the first broken invariant, empty
// when none broke.
std::string check_game(std::string_view bytes);

}  // namespace fuzzcheck
