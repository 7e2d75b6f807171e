// Key scripts: a key-name table of the PC-98 keyboard, a strict line parser
// and the writer of single lines that recordings are made of.
//
// A line is `STAMP down KEY [CODE|none]`, `STAMP up|tap KEY`,
// `STAMP char CODE` or, last, `N end`, fields separated by spaces or tabs,
// anything from `#` on a comment. STAMP is n or n.k (decimal, no sign, n at most 10^15, k at most
// 10^9) and never goes back. KEY is a name or scan:CODE (0-127). CODE is
// decimal 0-255 or hex 0x00-0xFF. Lines end in LF or CRLF and hold at most
// 1024 bytes, with no control bytes but tab and CR. The first bad line stops
// the parse.
#include "formats/keyscript.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "messages/messages.hpp"

#include "machine/digits.hpp"
#include "machine/hex.hpp"

namespace platform {

namespace {

// Every key of the PC-98 keyboard with its unshifted character of the JIS
// layout; keys that type no character here (XFER, ROLL UP, ROLL DOWN, INS,
// HOME, HELP, NFER, the function keys, the shift keys) carry kNoChar.
// clang-format off
const std::vector<KeyName> kKeyNames = {
    {"esc", 0x00, 27},     {"escape", 0x00, 27},
    {"1", 0x01, '1'},      {"2", 0x02, '2'},        {"3", 0x03, '3'},       {"4", 0x04, '4'},
    {"5", 0x05, '5'},      {"6", 0x06, '6'},        {"7", 0x07, '7'},       {"8", 0x08, '8'},
    {"9", 0x09, '9'},      {"0", 0x0A, '0'},        {"minus", 0x0B, '-'},   {"caret", 0x0C, '^'},
    {"yen", 0x0D, '\\'},   {"bs", 0x0E, 8},         {"tab", 0x0F, 9},
    {"q", 0x10, 'q'},      {"w", 0x11, 'w'},        {"e", 0x12, 'e'},       {"r", 0x13, 'r'},
    {"t", 0x14, 't'},      {"y", 0x15, 'y'},        {"u", 0x16, 'u'},       {"i", 0x17, 'i'},
    {"o", 0x18, 'o'},      {"p", 0x19, 'p'},        {"at", 0x1A, '@'},      {"lbracket", 0x1B, '['},
    {"return", 0x1C, 13},  {"enter", 0x1C, 13},
    {"a", 0x1D, 'a'},      {"s", 0x1E, 's'},        {"d", 0x1F, 'd'},
    {"f", 0x20, 'f'},      {"g", 0x21, 'g'},        {"h", 0x22, 'h'},       {"j", 0x23, 'j'},
    {"k", 0x24, 'k'},      {"l", 0x25, 'l'},        {"semicolon", 0x26, ';'}, {"colon", 0x27, ':'},
    {"rbracket", 0x28, ']'}, {"z", 0x29, 'z'},      {"x", 0x2A, 'x'},       {"c", 0x2B, 'c'},
    {"v", 0x2C, 'v'},      {"b", 0x2D, 'b'},        {"n", 0x2E, 'n'},       {"m", 0x2F, 'm'},
    {"comma", 0x30, ','},  {"period", 0x31, '.'},   {"slash", 0x32, '/'},   {"ro", 0x33, '_'},
    {"space", 0x34, 32},   {"xfer", 0x35, kNoChar}, {"rollup", 0x36, kNoChar}, {"rolldown", 0x37, kNoChar},
    // The PC-98 console sends the cursor keys as control codes.
    {"up", 0x3A, 11},      {"down", 0x3D, 10},
    {"kpminus", 0x40, '-'}, {"kpslash", 0x41, '/'}, {"kp7", 0x42, '7'},     {"kp8", 0x43, '8'},
    {"kp9", 0x44, '9'},    {"kpstar", 0x45, '*'},   {"kp4", 0x46, '4'},     {"kp5", 0x47, '5'},
    {"kp6", 0x48, '6'},    {"kpplus", 0x49, '+'},   {"kp1", 0x4A, '1'},     {"kp2", 0x4B, '2'},
    {"kp3", 0x4C, '3'},    {"kpequal", 0x4D, '='},  {"kp0", 0x4E, '0'},     {"kpcomma", 0x4F, ','},
    {"kpperiod", 0x50, '.'}, {"nfer", 0x51, kNoChar},
    {"shift", 0x70, kNoChar}, {"caps", 0x71, kNoChar}, {"kana", 0x72, kNoChar},
    {"grph", 0x73, kNoChar},  {"ctrl", 0x74, kNoChar},
    // The rest of the board, after the keys above so that their places in
    // the table (which the fuzzers' seeds index) stay as they were.
    {"ins", 0x38, kNoChar}, {"del", 0x39, 127},
    {"left", 0x3B, 8},     {"right", 0x3C, 12},     {"home", 0x3E, kNoChar}, {"help", 0x3F, kNoChar},
    {"vf1", 0x52, kNoChar}, {"vf2", 0x53, kNoChar}, {"vf3", 0x54, kNoChar}, {"vf4", 0x55, kNoChar},
    {"vf5", 0x56, kNoChar},
    {"stop", 0x60, kNoChar}, {"copy", 0x61, kNoChar},
    {"f1", 0x62, kNoChar}, {"f2", 0x63, kNoChar}, {"f3", 0x64, kNoChar}, {"f4", 0x65, kNoChar},
    {"f5", 0x66, kNoChar}, {"f6", 0x67, kNoChar}, {"f7", 0x68, kNoChar}, {"f8", 0x69, kNoChar},
    {"f9", 0x6A, kNoChar}, {"f10", 0x6B, kNoChar},
};
// clang-format on

constexpr std::string_view kScanPrefix = "scan:";
constexpr std::string_view kNoCharWord = "none";
constexpr size_t kMaxLineBytes = 1024;
constexpr uint64_t kMaxFlip = 1'000'000'000'000'000;  // 10^15
constexpr uint32_t kMaxPoll = 1'000'000'000;          // 10^9

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool is_binary(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && c != '\t' && c != '\r') || b == 0x7F;
}

std::string quoted(std::string_view s) {
    std::string q;
    q.reserve(s.size() + 2);
    q += '\'';
    q += s;
    q += '\'';
    return q;
}

std::string hex_byte(char c) {
    std::string hex = "0x";
    append_hex(hex, static_cast<unsigned char>(c));
    return hex;
}

std::string stamp_text(const Stamp& s) { return std::to_string(s.flip) + "." + std::to_string(s.poll); }

std::vector<std::string_view> split_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !is_blank(line[i])) ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// A run of decimal digits no greater than `max`; false when it is empty,
// holds anything else, or exceeds `max` (`too_large` then tells which).
bool parse_decimal(std::string_view digits, uint64_t max, uint64_t& value, bool& too_large) {
    too_large = false;
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), is_digit)) return false;
    value = 0;
    for (char c : digits) {
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > max) {
            too_large = true;
            return false;
        }
    }
    return true;
}

// Parses one stamp; returns the error message, empty on success.
std::string parse_stamp(std::string_view field, Stamp& stamp) {
    const bool numeric =
        std::all_of(field.begin(), field.end(), [](char c) { return is_digit(c) || c == '.' || c == '+' || c == '-'; });
    if (!numeric || !std::any_of(field.begin(), field.end(), is_digit))
        return formatted(tr("stamp %s is not a number"), quoted(field).c_str());
    const size_t dot = field.find('.');
    const std::string_view flip_digits = field.substr(0, dot);
    const std::string_view poll_digits = dot == std::string_view::npos ? std::string_view("0") : field.substr(dot + 1);
    uint64_t flip = 0, poll = 0;
    bool flip_over = false, poll_over = false;
    const bool flip_ok = parse_decimal(flip_digits, kMaxFlip, flip, flip_over);
    const bool poll_ok = parse_decimal(poll_digits, kMaxPoll, poll, poll_over);
    if (flip_ok && poll_ok) {
        stamp = Stamp{flip, static_cast<uint32_t>(poll)};
        return {};
    }
    if ((flip_ok || flip_over) && (poll_ok || poll_over))
        return formatted(tr("stamp %s is too large (n at most 10^15, k at most 10^9)"), quoted(field).c_str());
    return formatted(tr("malformed stamp %s (write n or n.k)"), quoted(field).c_str());
}

// Parses a character code, decimal or 0x hex; returns the error message,
// empty on success.
std::string parse_code(std::string_view field, int16_t& code) {
    const bool hex = field.size() > 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X');
    const std::string_view digits = hex ? field.substr(2) : field;
    const auto digit_value = [hex](char c) -> int {
        if (is_digit(c)) return c - '0';
        if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    const bool all_digits = std::all_of(digits.begin(), digits.end(), [&](char c) { return digit_value(c) >= 0; });
    if (digits.empty() || !all_digits) return formatted(tr("character code %s is not a number"), quoted(field).c_str());
    int value = 0;
    for (char c : digits) {
        value = value * (hex ? 16 : 10) + digit_value(c);
        if (value > 255) return formatted(tr("character code %s is over 255"), quoted(field).c_str());
    }
    code = static_cast<int16_t>(value);
    return {};
}

// A key by name, or by scan code as scan:CODE (a key of that code that
// types no character of its own); returns the error message, empty on
// success.
std::string parse_key(std::string_view field, KeyName& key) {
    if (field.starts_with(kScanPrefix)) {
        int16_t scan = 0;
        const std::string error = parse_code(field.substr(kScanPrefix.size()), scan);
        if (!error.empty() || !valid_scan(scan))
            return formatted(tr("scan code in %s is not a number from 0 to 127"), quoted(field).c_str());
        key = KeyName{field, scan, kNoChar};
        return {};
    }
    const std::optional<KeyName> named = find_key(field);
    if (!named) return formatted(tr("unknown key %s"), quoted(field).c_str());
    key = *named;
    return {};
}

class Parser {
public:
    ParseResult run(std::string_view text) {
        int number = 0;
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(pos, end - pos);
            pos = end + 1;
            ++number;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            const std::string error = parse_line(line);
            if (!error.empty()) return ParseResult{{}, error, number, {}};
        }
        return ParseResult{std::move(events_), {}, 0, end_};
    }

private:
    std::string parse_line(std::string_view line) {
        if (line.size() > kMaxLineBytes) return formatted(tr("line is %zu bytes long (at most 1024)"), line.size());
        if (const auto bad = std::find_if(line.begin(), line.end(), is_binary); bad != line.end())
            return formatted(tr("binary byte %s in the line"), hex_byte(*bad).c_str());
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> fields = split_fields(line);
        if (fields.empty()) return {};
        if (end_)
            return formatted(tr("nothing may follow the end at frame %llu"), static_cast<unsigned long long>(*end_));

        Stamp at;
        if (std::string error = parse_stamp(fields[0], at); !error.empty()) return error;
        const bool is_end = fields.size() >= 2 && fields[1] == "end";
        // The end is a frame: the last one's events (n.k) come before it.
        if (is_end ? at.flip < last_.flip : at < last_)
            return formatted(tr("stamp %s is before the previous stamp %s"), quoted(fields[0]).c_str(),
                             stamp_text(last_).c_str());
        if (fields.size() < 2) return tr("missing action after the stamp");
        if (is_end) {
            if (fields[0].find('.') != std::string_view::npos)
                return formatted(tr("the end is a frame, n alone, not %s"), quoted(fields[0]).c_str());
            if (fields.size() > 2) return formatted(tr("extra field %s"), quoted(fields[2]).c_str());
            end_ = at.flip;
            return {};
        }
        const std::string_view action = fields[1];
        const bool is_char = action == "char";
        if (!is_char && action != "down" && action != "up" && action != "tap")
            return formatted(tr("unknown action %s (down, up, tap, char or end)"), quoted(action).c_str());
        if (fields.size() < 3)
            return is_char ? tr("missing character code after 'char'")
                           : formatted(tr("missing key after %s"), quoted(action).c_str());
        // A down alone may name the character it types.
        const size_t max_fields = action == "down" ? 4 : 3;
        if (fields.size() > max_fields) return formatted(tr("extra field %s"), quoted(fields[max_fields]).c_str());

        if (is_char) {
            int16_t code = 0;
            if (std::string error = parse_code(fields[2], code); !error.empty()) return error;
            events_.push_back({at, {KeyEvent::Kind::chr, kNoScan, code}});
        } else {
            KeyName key{};
            if (std::string error = parse_key(fields[2], key); !error.empty()) return error;
            int16_t code = key.code;
            if (fields.size() == 4 && fields[3] == kNoCharWord) {
                code = kNoChar;
            } else if (fields.size() == 4) {
                if (std::string error = parse_code(fields[3], code); !error.empty()) return error;
            }
            if (action != "up") events_.push_back({at, {KeyEvent::Kind::down, key.scan, code}});
            if (action != "down") events_.push_back({at, {KeyEvent::Kind::up, key.scan, key.code}});
        }
        last_ = at;
        return {};
    }

    std::vector<ScriptedEvent> events_;
    Stamp last_;
    std::optional<uint64_t> end_;
};

}  // namespace

const std::vector<KeyName>& key_names() { return kKeyNames; }

std::optional<KeyName> find_key(std::string_view name) {
    const auto it =
        std::find_if(kKeyNames.begin(), kKeyNames.end(), [name](const KeyName& key) { return key.name == name; });
    if (it == kKeyNames.end()) return std::nullopt;
    return *it;
}

ParseResult parse_keyscript(std::string_view text) {
    // Some editors begin a UTF-8 file with a byte-order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    return Parser{}.run(text);
}

namespace {

void append_number(std::string& out, uint64_t v) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, static_cast<size_t>(end - digits));
}

// A stamp as a script writes it: n alone when the poll index is 0, else n.k.
void append_stamp(std::string& out, const Stamp& at) {
    append_number(out, at.flip);
    if (at.poll != 0) {
        out += '.';
        append_number(out, at.poll);
    }
}

}  // namespace

void append_end_line(std::string& out, uint64_t frame) {
    append_number(out, frame);
    out += " end";
}

std::string script_line(const ScriptedEvent& scripted) {
    std::string line;
    append_script_line(line, scripted);
    return line;
}

void append_script_line(std::string& out, const ScriptedEvent& scripted) {
    const KeyEvent& event = scripted.event;
    const bool has_key = valid_scan(event.scan);
    const bool has_char = event.code >= 0 && event.code <= 255;
    // What the keyboard does with the event decides its line: a down with no
    // key types its character alone, and an event that changes nothing has
    // no line.
    if (event.kind == KeyEvent::Kind::chr || (event.kind == KeyEvent::Kind::down && !has_key)) {
        if (!has_char) return;
        append_stamp(out, scripted.at);
        out += " char ";
        append_number(out, static_cast<uint64_t>(event.code));
        return;
    }
    if (!has_key) return;
    const auto named =
        std::find_if(kKeyNames.begin(), kKeyNames.end(), [&](const KeyName& key) { return key.scan == event.scan; });
    char scan_name[16];
    std::snprintf(scan_name, sizeof scan_name, "scan:0x%02x", static_cast<unsigned>(event.scan));
    const std::string_view key = named != kKeyNames.end() ? named->name : std::string_view(scan_name);
    append_stamp(out, scripted.at);
    out += event.kind == KeyEvent::Kind::up ? " up " : " down ";
    out += key;
    if (event.kind == KeyEvent::Kind::up) return;
    const int16_t code = has_char ? event.code : kNoChar;
    const int16_t key_code = named != kKeyNames.end() ? named->code : kNoChar;
    if (code == key_code) return;
    out += ' ';
    if (code == kNoChar)
        out += kNoCharWord;
    else
        append_number(out, static_cast<uint64_t>(code));
}

}  // namespace platform
