#include "backends/window/help_screen.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "machine/font.hpp"
#include "messages/messages.hpp"
#include "os/os.hpp"

namespace platform {

namespace {

// Each a line of the box: at most 72 half-width or 36 full-width cells.
constexpr const char* kLines[] = {
    N_("How to play"),
    N_("Title: Space or a cursor key picks the mode, Return goes on."),
    N_("  Space mode: hit Space, as fast as you can."),
    N_("  Alternating mode: keypad 1 and 2 in turn, keypad 1 first."),
    N_("Power: Space fixes your power (higher is stronger);"),
    N_("  Space again starts."),
    N_("Charge: every hit pulls the ball back; Return lets it go."),
    N_("Score: once the ball stops, Return; then Space plays"),
    N_("  again and ESC quits."),
    "",
    N_("Keys of the window"),
    N_("F1: this help (any key closes it)"),
    N_("Pause: pause, and go on again"),
    N_("F11 or Alt+Return: fullscreen"),
    N_("F12: save a screenshot"),
    N_("No keypad? Play with --map Z=kp1 --map X=kp2"),
};

constexpr int kLineHeight = 18;
constexpr int kMarginX = 24;  // the box's, from the screen's sides
constexpr int kPadding = 16;  // the text's, from the box's edges

// Clears the pixels of rows `top` to `bottom` - 1, bytes `left` to `right` - 1.
void clear_box(Page& page, int top, int bottom, int left, int right) {
    for (int y = top; y < bottom; ++y) std::memset(page.row(y) + left, 0, static_cast<size_t>(right - left));
}

}  // namespace

HelpScreen::HelpScreen() {
    for (const char* line : kLines) lines_.push_back(os::shift_jis_of(*line != '\0' ? tr(line) : line));
}

void HelpScreen::draw_over(const Page& picture, Page& out) const {
    out = picture;
    const int height = static_cast<int>(lines_.size()) * kLineHeight + 2 * kPadding;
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
        y += kLineHeight;
    }
}

}  // namespace platform
