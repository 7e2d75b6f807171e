/*
 * Holds the key-script parser to a second, simpler reading of the same text. The text is parsed
 * once and split into lines here, and the verdict picks the path: a rejection is tested by parsing
 * shorter cuts of the text, an acceptance by reading each line's fields again and then writing the
 * events out as a script that must parse back to the same events. A check stops at the first thing
 * wrong and returns it as a message; an empty string stands for success all the way up.
 */
#include "keyscript_check.hpp"

#include <algorithm>
#include <vector>

#include "formats/keyscript.hpp"

namespace fuzzcheck {

namespace {

using platform::KeyEvent;
using platform::ParseResult;

// The lines as a script reader sees them: split at LF, one CR before it
// dropped; text after the last LF is a line when there is any.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // With no LF left, end is the text's size, so this steps past it and the loop stops. A
        // final LF therefore adds no empty line after it.
        pos = end + 1;
    }
    return lines;
}

// Byte offset where line `n` (1-based) begins.
size_t line_start(std::string_view text, int n) {
    // The text must hold at least n - 1 LFs: a failed find gives npos, and adding 1 would wrap it
    // round to 0. That is why the caller checks the line number first.
    size_t pos = 0;
    for (int i = 1; i < n; ++i) pos = text.find('\n', pos) + 1;
    return pos;
}

std::vector<std::string_view> fields_of(std::string_view line) {
    // A # opens a comment wherever it stands, even inside a field: "5 tap a#b" leaves 5, tap and
    // a. The views returned point into the caller's text.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> fields;
    size_t i = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !blank(line[i])) ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// Empty is refused, which is what makes is_stamp turn down "12." and ".3".
bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_stamp(std::string_view s) {
    const size_t dot = s.find('.');
    if (dot == std::string_view::npos) return all_digits(s);
    // Split at the first dot, "1.2.3" fails here because "2.3" is not all digits.
    return all_digits(s.substr(0, dot)) && all_digits(s.substr(dot + 1));
}

// Hex is known by its prefix alone; the range of a code is checked later, on the parsed event.
bool is_code(std::string_view s) {
    const bool hex = s.starts_with("0x") || s.starts_with("0X");
    return hex || all_digits(s);
}

// A key's name, or scan: and a code.
bool is_key(std::string_view s) {
    if (s.starts_with("scan:")) return is_code(s.substr(5));
    return platform::find_key(s).has_value();
}

// Scan code and character must both match; null means that no named key carries the pair.
const platform::KeyName* key_of(const KeyEvent& e) {
    for (const platform::KeyName& key : platform::key_names()) {
        if (key.scan == e.scan && key.code == e.code) return &key;
    }
    return nullptr;
}

// Also serves as the equality test of the round trip, so a field left out here would go uncompared
// there.
std::string describe(const platform::ScriptedEvent& e) {
    return std::to_string(e.at.flip) + "." + std::to_string(e.at.poll) + " kind " +
           std::to_string(static_cast<int>(e.event.kind)) + " scan " + std::to_string(e.event.scan) + " code " +
           std::to_string(e.event.code);
}

std::string check_rejected(std::string_view text, const ParseResult& result, size_t line_count) {
    const std::string where = "line " + std::to_string(result.error_line) + ": ";
    if (result.error_line < 1 || static_cast<size_t>(result.error_line) > line_count) {
        return "rejection names line " + std::to_string(result.error_line) + " of " + std::to_string(line_count);
    }
    if (result.error.find('\n') != std::string::npos) return where + "the message spans lines";
    if (!result.events.empty()) return where + "a rejected script yields events";
    // Offsets count in the whole text, byte-order mark included, so both cuts below keep the mark.
    const size_t start = line_start(text, result.error_line);
    const ParseResult before = platform::parse_keyscript(text.substr(0, start));
    if (!before.error.empty()) {
        return where + "the lines before it are rejected alone at line " + std::to_string(before.error_line);
    }
    // When the bad line has no LF, end is npos and the cut is the whole text. Getting the same
    // verdict shows that nothing after the bad line sways it.
    const size_t end = text.find('\n', start);
    const ParseResult cut = platform::parse_keyscript(text.substr(0, end));
    if (cut.error != result.error || cut.error_line != result.error_line) {
        return where + "cut after the bad line the text gives '" + cut.error + "' at line " +
               std::to_string(cut.error_line) + " instead of '" + result.error + "'";
    }
    return {};
}

std::string check_accepted(const std::vector<std::string_view>& lines, const ParseResult& result) {
    size_t content_lines = 0;
    bool ended = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string where = "accepted line " + std::to_string(i + 1) + ": ";
        const std::string_view line = lines[i];
        if (line.size() > 1024) return where + "over 1024 bytes";
        for (char c : line) {
            // Unsigned, so that bytes from 0x80 up do not turn negative and pass for control bytes
            // where char is signed.
            const auto b = static_cast<unsigned char>(c);
            if ((b < 0x20 && c != '\t' && c != '\r') || b == 0x7F) return where + "holds a control byte";
        }
        const std::vector<std::string_view> fields = fields_of(line);
        // Blank and comment lines leave before the test for the end, so they may follow the end
        // line.
        if (fields.empty()) continue;
        if (ended) return where + "a line after the end";
        // The end: a frame alone, the script's last line.
        if (fields.size() == 2 && fields[1] == "end") {
            if (!all_digits(fields[0])) return where + "an end that is not a frame";
            ended = true;
            continue;
        }
        ++content_lines;
        // A down alone may name its character in a fourth field.
        const bool with_char = fields.size() == 4 && fields[1] == "down";
        if (fields.size() != 3 && !with_char) return where + std::to_string(fields.size()) + " fields";
        if (!is_stamp(fields[0])) return where + "a stamp that is not n or n.k";
        const std::string_view action = fields[1];
        if (action == "char") {
            if (!is_code(fields[2])) return where + "a code that is not a number";
        } else if (action == "down" || action == "up" || action == "tap") {
            if (!is_key(fields[2])) return where + "an unknown key";
            if (with_char && fields[3] != "none" && !is_code(fields[3])) return where + "a code that is not a number";
        } else {
            return where + "an unknown action";
        }
    }
    // A content line gives one or two events, so 3 lines allow 3 to 6. Only totals are compared,
    // and the end line is not counted.
    if (result.events.size() < content_lines || result.events.size() > 2 * content_lines) {
        return std::to_string(result.events.size()) + " events from " + std::to_string(content_lines) + " lines";
    }
    if (ended != result.end.has_value()) return ended ? "an end line and no end" : "an end and no end line";
    // The end may share the last event's frame; only an earlier one is wrong.
    if (result.end && !result.events.empty() && *result.end < result.events.back().at.flip) {
        return "the end comes before the last event";
    }

    std::string again;
    for (size_t i = 0; i < result.events.size(); ++i) {
        const platform::ScriptedEvent& e = result.events[i];
        // Equal stamps pass, so several events may fall on one poll.
        if (i > 0 && e.at < result.events[i - 1].at) return "stamps go back at event " + describe(e);
        if (e.at.flip > 1'000'000'000'000'000 || e.at.poll > 1'000'000'000) return "stamp too large: " + describe(e);
        again += std::to_string(e.at.flip) + "." + std::to_string(e.at.poll) + " ";
        if (e.event.kind == KeyEvent::Kind::chr) {
            if (e.event.scan != platform::kNoScan || e.event.code < 0 || e.event.code > 255) {
                return "bad character event " + describe(e);
            }
            again += "char " + std::to_string(e.event.code) + "\n";
        } else {
            if (e.event.scan < 0 || e.event.scan > 127 || e.event.code < platform::kNoChar || e.event.code > 255) {
                return "bad key event " + describe(e);
            }
            // A down by scan code with its character; an up by its name, or
            // by scan code when it carries no character of a named key.
            const std::string scan = "scan:" + std::to_string(e.event.scan);
            // An up line has no field for a character, so an up event that carries one can only be
            // written by a key name that brings the character back. With no such name there is no
            // line to write, and the event is reported.
            const platform::KeyName* key = key_of(e.event);
            if (e.event.kind == KeyEvent::Kind::down) {
                again +=
                    "down " + scan + " " + (e.event.code == platform::kNoChar ? "none" : std::to_string(e.event.code));
            } else if (key != nullptr) {
                again += "up " + std::string(key->name);
            } else if (e.event.code == platform::kNoChar) {
                again += "up " + scan;
            } else {
                return "up event of no named key with a character: " + describe(e);
            }
            again += "\n";
        }
    }
    if (result.end) again += std::to_string(*result.end) + " end\n";
    const ParseResult reparsed = platform::parse_keyscript(again);
    if (!reparsed.error.empty()) return "the events written out are rejected: " + reparsed.error;
    if (reparsed.end != result.end) return "written out and parsed, the end moved";
    if (reparsed.events.size() != result.events.size()) return "the events written out parse to another count";
    for (size_t i = 0; i < reparsed.events.size(); ++i) {
        if (describe(reparsed.events[i]) != describe(result.events[i])) {
            return "written out and parsed, " + describe(result.events[i]) + " became " + describe(reparsed.events[i]);
        }
    }
    return {};
}

}  // namespace

std::string check_keyscript(std::string_view text) {
    const ParseResult result = platform::parse_keyscript(text);
    // A byte-order mark before the first line is no part of it.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // The mark holds no LF, so dropping it leaves the line count and numbering as they were.
    const std::vector<std::string_view> lines =
        lines_of(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
    if (!result.error.empty()) return check_rejected(text, result, lines.size());
    return check_accepted(lines, result);
}

}  // namespace fuzzcheck
