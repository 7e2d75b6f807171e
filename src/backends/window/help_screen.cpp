#include "backends/window/help_screen.hpp"

#include <SDL_keyboard.h>
#include <SDL_scancode.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

#include "hostkeys/host_keys.hpp"
#include "machine/font.hpp"
#include "messages/messages.hpp"
#include "os/os.hpp"

namespace platform {

namespace {

// Each a line of the box: at most 70 half-width or 35 full-width cells.
constexpr const char* kHowToPlay[] = {
    N_("How to play"),
    N_("Title: Space or a cursor key picks the mode, Return goes on."),
    N_("  Space mode: hit Space, as fast as you can."),
    N_("  Alternating mode: keypad 1 and 2 in turn, keypad 1 first."),
    N_("Power: Space fixes your power (higher is stronger);"),
    N_("  Space again starts."),
    N_("Charge: every hit pulls the ball back; Return lets it go."),
    N_("Score: once the ball stops, Return; then Space plays"),
    N_("  again and ESC quits."),
};
constexpr const char* kWindowKeys[] = {
    N_("Keys of the window"),
    N_("F1: this help (any key closes it)"),
    N_("Pause: pause, and go on again"),
    N_("F11 or Alt+Return: fullscreen"),
    N_("F12: save a screenshot"),
};

// The game's keys, two a line, each with the PC keys that play it.
struct GameKey {
    int16_t scan;
    const char* label;  // its name, with %s for the keys
};
constexpr int16_t kKeypad1 = 0x4A, kKeypad2 = 0x4B;
constexpr GameKey kGameKeys[][2] = {
    {{0x34, N_("Space: %s")}, {0x1C, N_("Return: %s")}},
    {{0x3A, N_("cursor up: %s")}, {0x3D, N_("cursor down: %s")}},
    {{kKeypad1, N_("keypad 1: %s")}, {kKeypad2, N_("keypad 2: %s")}},
    {{0x00, N_("ESC: %s")}, {kNoScan, nullptr}},
};

constexpr size_t kCells = 70;           // a line's half-width cells
constexpr size_t kColumn = kCells / 2;  // where the second key of a line begins
constexpr int kMaxLineHeight = 18;
constexpr int kMarginX = 24;  // the box's, from the screen's sides
constexpr int kPadding = 12;  // the text's, from the box's edges

// What each PC key plays once the player's bindings are applied: none for
// a key left to the board, kNoScan for one silenced.
using Bound = std::array<std::optional<int16_t>, SDL_NUM_SCANCODES>;

Bound bound_keys(const std::vector<KeyBinding>& bindings) {
    Bound bound{};
    for (const KeyBinding& b : bindings) {
        if (b.from.kind == HostInput::Kind::key && b.from.id >= 0 && b.from.id < SDL_NUM_SCANCODES) {
            bound[static_cast<size_t>(b.from.id)] = b.to.scan;
        }
    }
    return bound;
}

// The PC keys, by SDL's names, that play the PC-98 key `scan`: those the
// player chose for it first, then the board's own key for it (unless chosen
// for another), joined by commas in at most `cells` cells of Shift-JIS.
std::string keys_playing(int16_t scan, const Bound& bound, size_t cells) {
    std::vector<std::string> names;
    for (size_t usage = 0; usage < bound.size(); ++usage) {
        if (bound[usage] == scan) names.emplace_back(SDL_GetScancodeName(static_cast<SDL_Scancode>(usage)));
    }
    for (const HostKey& key : host_keys()) {
        if (key.scan == scan && !bound[key.usage]) {
            names.emplace_back(SDL_GetScancodeName(static_cast<SDL_Scancode>(key.usage)));
        }
    }
    std::erase(names, std::string());
    if (names.empty()) return os::shift_jis_of(tr("(no key)"));
    constexpr std::string_view kMore = ", ...";
    std::string joined = names[0].substr(0, cells);
    for (size_t i = 1; i < names.size(); ++i) {
        const size_t room = i + 1 < names.size() ? cells - std::min(cells, kMore.size()) : cells;
        if (joined.size() + 2 + names[i].size() > room) return joined + std::string(kMore);
        joined += ", " + names[i];
    }
    return joined;
}

// One key of the game and the keys that play it, in at most `cells` cells.
// (In Shift-JIS a character's bytes are its half-width cells.)
std::string key_entry(const GameKey& key, const Bound& bound, size_t cells) {
    const std::string label = os::shift_jis_of(tr(key.label));
    const size_t at = label.find("%s");
    const size_t room = cells > label.size() ? cells - (label.size() - 2) : 0;
    return label.substr(0, at) + keys_playing(key.scan, bound, std::max<size_t>(room, 8)) + label.substr(at + 2);
}

// Whether the player has chosen a key of their own for keypad 1 or 2.
bool chosen_for_keypad(const Bound& bound) {
    return std::any_of(bound.begin(), bound.end(),
                       [](const std::optional<int16_t>& scan) { return scan == kKeypad1 || scan == kKeypad2; });
}

// Clears the pixels of rows `top` to `bottom` - 1, bytes `left` to `right` - 1.
void clear_box(Page& page, int top, int bottom, int left, int right) {
    for (int y = top; y < bottom; ++y) std::memset(page.row(y) + left, 0, static_cast<size_t>(right - left));
}

}  // namespace

HelpScreen::HelpScreen(const std::vector<KeyBinding>& bindings) {
    for (const char* line : kHowToPlay) lines_.push_back(os::shift_jis_of(tr(line)));
    lines_.emplace_back();
    lines_.push_back(os::shift_jis_of(tr("Your keys")));
    const Bound bound = bound_keys(bindings);
    for (const auto& pair : kGameKeys) {
        std::string line = "  " + key_entry(pair[0], bound, kColumn - 3);
        if (pair[1].label != nullptr) {
            line.resize(std::max(kColumn, line.size() + 1), ' ');
            line += key_entry(pair[1], bound, kCells - kColumn);
        }
        lines_.push_back(line);
    }
    if (!chosen_for_keypad(bound)) {
        lines_.push_back("  " + os::shift_jis_of(tr("No keypad? Play with --map Z=kp1 --map X=kp2")));
    }
    lines_.emplace_back();
    for (const char* line : kWindowKeys) lines_.push_back(os::shift_jis_of(tr(line)));
}

void HelpScreen::draw_over(const Page& picture, Page& out) const {
    out = picture;
    const int lines = static_cast<int>(lines_.size());
    const int line_height = std::min(kMaxLineHeight, (kScreenHeight - 2 * kPadding) / std::max(1, lines));
    const int height = lines * line_height + 2 * kPadding;
    const int top = std::max(0, (kScreenHeight - height) / 2), bottom = std::min(kScreenHeight, top + height);
    const int left = kMarginX, right = kScreenWidth - kMarginX;
    clear_box(out, top, bottom, left / 8, right / 8);
    draw_line(out, left + 2, top + 2, right - 3, top + 2);
    draw_line(out, left + 2, bottom - 3, right - 3, bottom - 3);
    draw_line(out, left + 2, top + 2, left + 2, bottom - 3);
    draw_line(out, right - 3, top + 2, right - 3, bottom - 3);
    int y = top + kPadding;
    for (const std::string& line : lines_) {
        draw_text(out, left + kPadding, y, line.c_str());
        y += line_height;
    }
}

}  // namespace platform
