// Key scripts: scripted key events, one a line, as written by hand or by a
// recording of a played session.
//
//   # comment
//   STAMP down KEY [CODE|none]
//   STAMP up|tap KEY
//   STAMP char CODE
//   N end
//
// STAMP is n or n.k: the event takes effect right after the n-th page flip,
// just before the k-th keyboard poll after it (n alone is n.0). KEY is a
// key's name or scan:CODE, the key of that PC-98 scan code (0-127), which
// types no character of its own. A down types the key's character, or CODE
// when the line gives one, or nothing with `none`. CODE is a character,
// decimal 0-255 or hex 0x00-0xFF, in either case (0x1b, 0x1B, 0X0D). A UTF-8 byte-order mark before the first
// line is skipped. `N end`, which a recording writes as the run ends, says
// the run ended with frame N (the N-th page flip begun was its last):
// nothing but comments may follow it, and a headless replay stops there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/keyboard.hpp"
#include "machine/stamp.hpp"

namespace platform {

struct KeyName {
    std::string_view name;
    int16_t scan;
    int16_t code;
};

// The named keys of the script language.
const std::vector<KeyName>& key_names();
std::optional<KeyName> find_key(std::string_view name);

struct ParseResult {
    std::vector<ScriptedEvent> events;  // a tap gives its down and its up
    std::string error;                  // empty when the script is good
    int error_line = 0;                 // 1-based line of the error
    std::optional<uint64_t> end;        // the frame the run ended with, when the script says
};

ParseResult parse_keyscript(std::string_view text);

// The script line (no newline) that has the keyboard do what `scripted` does
// to it: the key by name where it has one, its character only where it
// differs from the name's; empty for an event that changes nothing.
std::string script_line(const ScriptedEvent& scripted);
// The same line appended to `out`, nothing for an event that changes
// nothing: a recording writes each key's line without taking memory.
void append_script_line(std::string& out, const ScriptedEvent& scripted);
// The line (no newline) that ends a script at `frame`, appended to `out`.
void append_end_line(std::string& out, uint64_t frame);

}  // namespace platform
