#include "backends/window/help_screen.hpp"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "machine/font.hpp"
#include "messages/messages.hpp"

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

// `text`, in the locale's character set, in Shift-JIS; a character Shift-JIS
// has not is a question mark.
std::string to_shift_jis(iconv_t to_sjis, const char* text) {
    std::string out;
    if (to_sjis == reinterpret_cast<iconv_t>(-1)) {
        for (const char* c = text; *c != '\0'; ++c) out += static_cast<unsigned char>(*c) < 0x80 ? *c : '?';
        return out;
    }
    iconv(to_sjis, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text);
    size_t in_left = std::strlen(text);
    char buffer[256];
    while (in_left > 0) {
        char* to = buffer;
        size_t to_left = sizeof buffer;
        if (iconv(to_sjis, &in, &in_left, &to, &to_left) == static_cast<size_t>(-1) && errno != E2BIG) {
            // A character with no Shift-JIS form, or a broken one: skipped,
            // one byte at a time.
            ++in;
            --in_left;
            out.append(buffer, to);
            out += '?';
            while (in_left > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
                ++in;
                --in_left;
            }
            continue;
        }
        out.append(buffer, to);
    }
    return out;
}

// Clears the pixels of rows `top` to `bottom` - 1, bytes `left` to `right` - 1.
void clear_box(Page& page, int top, int bottom, int left, int right) {
    for (int y = top; y < bottom; ++y) std::memset(page.row(y) + left, 0, static_cast<size_t>(right - left));
}

}  // namespace

HelpScreen::HelpScreen() {
    const iconv_t to_sjis = iconv_open("CP932", nl_langinfo(CODESET));
    for (const char* line : kLines) lines_.push_back(to_shift_jis(to_sjis, *line != '\0' ? tr(line) : line));
    if (to_sjis != reinterpret_cast<iconv_t>(-1)) iconv_close(to_sjis);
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
