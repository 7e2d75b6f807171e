// What the key-script parser must do with any bytes at all.
#pragma once

#include <string>
#include <string_view>

namespace fuzzcheck {

// Parses `text` as a key script and checks the verdict:
// - a rejection names a line from 1 to the text's line count, in a message
//   of one line, with no events; the lines before it parse alone, and the
//   text cut after the bad line is rejected the same way;
// - an accepted script (less a byte-order mark it begins with) has no line
//   over 1024 bytes and no control byte but tab and CR; each line that is
//   not blank or a comment has three fields:
//   a stamp n or n.k in digits, an action (down, up, tap, char) and a known
//   key or a code; there are one or two events a line; stamps never go
//   back; a character is 0-255 with no key, a key event is a named key with
//   its own character; written out again and parsed, the events are the same.
// Returns what went wrong, empty when all holds.
std::string check_keyscript(std::string_view text);

}  // namespace fuzzcheck
