// Pages drawn again only where their calls differ from the last time must
// come out as every call of the frame drawn at once on a cleared page: over
// random frames that keep, move, drop and add calls, and over whole games.
#include "machine/redrawn_page.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/game_core.hpp"
#include "formats/keyscript.hpp"
#include "harness.hpp"
#include "machine/font.hpp"

namespace platform {
namespace {

struct Drawn {
    enum class Kind { line, circle, text } kind;
    int16_t a, b, c, d;
    std::string text;
};

void draw_at_once(Page& page, const Drawn& call) {
    switch (call.kind) {
        case Drawn::Kind::line: draw_line(page, call.a, call.b, call.c, call.d); break;
        case Drawn::Kind::circle: draw_circle(page, call.a, call.b, call.c); break;
        case Drawn::Kind::text: draw_text(page, call.a, call.b, call.text.c_str()); break;
    }
}

// The call as the machine makes it: a text through the cache (the one drawn
// in its place last time first), from one buffer that every text is written
// into in turn.
void draw_kept(RedrawnPage& page, TextCache& texts, const Drawn& call, std::vector<char>& buffer) {
    switch (call.kind) {
        case Drawn::Kind::line: page.line(call.a, call.b, call.c, call.d); break;
        case Drawn::Kind::circle: page.circle(call.a, call.b, call.c); break;
        case Drawn::Kind::text: {
            std::fill(buffer.begin(), buffer.end(), 'x');
            std::copy(call.text.begin(), call.text.end(), buffer.begin());
            buffer[call.text.size()] = '\0';
            size_t length = 0;
            TextCache::Text* kept = page.same_text(call.a, call.b, buffer.data(), length);
            if (kept == nullptr) kept = texts.find(buffer.data());
            page.text(call.a, call.b, buffer.data(), call.text.size(), kept);
            break;
        }
    }
}

std::string page_difference(const Page& got, const Page& want) {
    if (got.bits == want.bits) return "";
    for (int py = 0; py < kScreenHeight; ++py)
        for (int px = 0; px < kScreenWidth; ++px)
            if (got.pixel(px, py) != want.pixel(px, py))
                return "pixel " + std::to_string(px) + "," + std::to_string(py) + " is " +
                       std::to_string(got.pixel(px, py));
    return "";
}

// A text of `cells` characters, some double-byte, some broken.
std::string some_text(std::mt19937& rng, int cells) {
    static const char* const kPieces[] = {"A",        "z",        " ",    "\x82\xa0", "\x83\x58",
                                          "\x98\x41", "\x81\x40", "\x82", "\xa0"};
    std::string text;
    for (int i = 0; i < cells; ++i) text += kPieces[rng() % std::size(kPieces)];
    return text;
}

Drawn some_call(std::mt19937& rng) {
    std::uniform_int_distribution<int> x(-60, 700), y(-40, 440), wide(-32768, 32767);
    const auto n = [](int v) { return static_cast<int16_t>(v); };
    switch (rng() % 7) {
        case 0: return {Drawn::Kind::line, n(x(rng)), n(y(rng)), n(x(rng)), n(y(rng)), {}};
        case 1: return {Drawn::Kind::line, n(wide(rng)), n(wide(rng)), n(wide(rng)), n(wide(rng)), {}};
        case 2: {
            const int16_t at = n(y(rng));
            return {Drawn::Kind::line, n(x(rng)), at, n(x(rng)), at, {}};
        }
        case 3: return {Drawn::Kind::circle, n(x(rng)), n(y(rng)), n(static_cast<int>(rng() % 60) - 3), 0, {}};
        case 4:
            return {Drawn::Kind::text, n(x(rng)), n(y(rng)), 0, 0, some_text(rng, 1 + static_cast<int>(rng() % 12))};
        case 5:  // longer than the cache keeps
            return {Drawn::Kind::text, n(x(rng)), n(y(rng)), 0, 0, some_text(rng, 140 + static_cast<int>(rng() % 20))};
        default: return {Drawn::Kind::text, n(x(rng)), n(y(rng)), 0, 0, ""};
    }
}

TEST(RedrawnPage, EachFrameIsItsCallsDrawnAtOnce) {
    std::mt19937 rng(98);
    TextCache texts;
    RedrawnPage page(texts);
    page.reset();
    std::vector<char> buffer(1024);
    std::vector<Drawn> frame;
    for (int n = 0; n < 600; ++n) {
        // Most calls stay as they were; some move, some go, some come; now
        // and then more calls than are kept, or none at all.
        std::vector<Drawn> next;
        for (Drawn call : frame) {
            const unsigned fate = rng() % 20;
            if (fate == 0) continue;
            if (fate == 1) next.push_back(some_call(rng));
            if (fate == 2) call.b = static_cast<int16_t>(call.b + 3);
            next.push_back(call);
        }
        const int added = n % 97 == 50 ? 1200 : static_cast<int>(rng() % 6);
        for (int i = 0; i < added; ++i) next.insert(next.begin() + rng() % (next.size() + 1), some_call(rng));
        if (n % 89 == 0) next.clear();
        frame = next;
        SCOPED_TRACE("frame " + std::to_string(n) + ", " + std::to_string(frame.size()) + " calls");

        Page want;
        for (const Drawn& call : frame) draw_at_once(want, call);
        page.clear();
        // Looked at halfway now and then: the rest comes on top.
        const size_t look = n % 7 == 3 ? frame.size() / 2 : frame.size();
        Page half;
        for (size_t i = 0; i < frame.size(); ++i) {
            if (i == look) {
                ASSERT_EQ(page_difference(page.pixels(), half), "") << "looked at after " << i << " calls";
            }
            draw_at_once(half, frame[i]);
            draw_kept(page, texts, frame[i], buffer);
        }
        if (n % 11 == 0) page.pixels();
        ASSERT_EQ(page_difference(page.pixels(), want), "");
        // Drawn on without a clear, after it was looked at.
        if (n % 13 == 5) {
            const Drawn more = some_call(rng);
            draw_kept(page, texts, more, buffer);
            draw_at_once(want, more);
            frame.push_back(more);
            ASSERT_EQ(page_difference(page.pixels(), want), "") << "after a call on top";
        }
    }
}

// Frames that keep their first calls and change the ones after: each is its
// calls drawn at once, whatever the frames before left in those places.
TEST(RedrawnPage, FramesThatChangeAfterTheirFirstCalls) {
    const Drawn logo{Drawn::Kind::line, 10, 10, 200, 60, {}};
    const Drawn ball{Drawn::Kind::circle, 300, 200, 20, 0, {}};
    const auto text = [](int16_t y, const char* bytes) { return Drawn{Drawn::Kind::text, 40, y, 0, 0, bytes}; };
    // A full-width kana and two letters.
    const Drawn kana = text(100, "\x82\xa0\x41\x42");
    const Drawn first = text(120, "first");
    const std::vector<std::vector<Drawn>> frames = {
        {logo, kana, first},
        {logo, kana, text(120, "other")},
        // The text back in its place is its own bytes, not the last time's.
        {logo, kana, first},
        {logo, kana, first, ball},
        {logo, kana},
        {logo},
        {logo, ball, kana},
        {},
        {ball, logo},
    };
    TextCache texts;
    RedrawnPage page(texts);
    page.reset();
    std::vector<char> buffer(64);
    // Each frame twice: the second time, every call is the last time's.
    for (size_t n = 0; n < 2 * frames.size(); ++n) {
        const std::vector<Drawn>& frame = frames[n / 2];
        Page want;
        page.clear();
        for (const Drawn& call : frame) {
            draw_at_once(want, call);
            draw_kept(page, texts, call, buffer);
        }
        ASSERT_EQ(page_difference(page.pixels(), want), "") << "frame " << n;
    }
}

// A kept text is its cells drawn one by one, at every shift within a byte
// and across every edge.
TEST(RedrawnPage, KeptTextsAreTheirCellsAtEveryPlace) {
    const std::string text = "\x82\xb1\x82\xcc A\x83\x51\x81\x5b\x82\xa0z";
    TextCache texts;
    RedrawnPage page(texts);
    page.reset();
    for (const int y : {-16, -15, -3, 0, 100, 384, 385, 399, 400}) {
        for (int x = -130; x <= 660; x += 3) {
            Page want;
            draw_text(want, x, y, text.c_str());
            page.clear();
            page.text(static_cast<int16_t>(x), static_cast<int16_t>(y), text.c_str(), text.size(),
                      texts.find(text.c_str()));
            ASSERT_EQ(page_difference(page.pixels(), want), "") << x << "," << y;
        }
    }
}

// The game's own frames: each page as the game shows it, against the
// frame's traced calls drawn at once.
std::vector<Drawn> traced_calls(std::string_view lines) {
    std::vector<Drawn> calls;
    for (const std::string& line : harness::split_lines(lines)) {
        std::vector<int> v;
        const auto kind = line.substr(0, line.find(' '));
        // A text's two coordinates come before its bytes.
        const size_t numbers = kind == "outtextxy" ? 2 : 4;
        size_t at = kind.size();
        std::string hex;
        while (v.size() < numbers && at < line.size() && line[at] == ' ') {
            int value = 0;
            const auto [end, error] = std::from_chars(line.data() + at + 1, line.data() + line.size(), value);
            if (error != std::errc()) break;
            v.push_back(value);
            at = static_cast<size_t>(end - line.data());
        }
        const auto n = [&](size_t i) { return static_cast<int16_t>(v.at(i)); };
        if (kind == "line") calls.push_back({Drawn::Kind::line, n(0), n(1), n(2), n(3), {}});
        if (kind == "circle") calls.push_back({Drawn::Kind::circle, n(0), n(1), n(2), 0, {}});
        if (kind == "outtextxy") {
            hex = line.substr(at + 1, line.find(' ', at + 1) - at - 1);
            std::string bytes;
            for (size_t i = 0; hex != "-" && i + 1 < hex.size(); i += 2)
                bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
            calls.push_back({Drawn::Kind::text, n(0), n(1), 0, 0, bytes});
        }
    }
    return calls;
}

TEST(RedrawnPage, TheDemosPagesAreTheirFramesCallsDrawnAtOnce) {
    for (const char* demo : {"space", "keypad"}) {
        SCOPED_TRACE(demo);
        ParseResult script =
            parse_keyscript(harness::slurp(std::string(RENDA98_SOURCE_DIR) + "/demos/" + demo + ".keys"));
        ASSERT_EQ(script.error, "");
        GameCore core;
        core.trace().open_memory();
        core.input(script.events);
        size_t frame_start = 0;
        for (;;) {
            core.step();
            // At the end the page left on show is offered, drawn a frame before.
            if (core.ended()) break;
            const std::string& trace = core.trace().contents();
            // The page shown next is the one this frame drew on since its clear.
            const size_t clear = trace.rfind("\nclearviewport\n");
            ASSERT_NE(clear, std::string::npos);
            if (clear + 1 < frame_start) continue;
            frame_start = trace.size();
            Page want;
            for (const Drawn& call : traced_calls(std::string_view(trace).substr(clear + 1))) draw_at_once(want, call);
            ASSERT_EQ(page_difference(core.page(), want), "") << "frame " << core.frames();
        }
    }
}

}  // namespace
}  // namespace platform
