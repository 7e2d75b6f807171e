// A page that keeps the drawing calls made on it since it was last cleared.
// The game clears each page and draws it whole every other frame, mostly as
// it drew it the time before (the logo, the menu, the counts); so a clear
// and the calls after it are only kept, and when the page is looked at it is
// drawn again where those calls differ from the ones that made it last time,
// no more. Drawing is ORing pixels in, so a page is the same whatever order
// its calls come in: the pixels come out as drawing every call at once.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "machine/raster.hpp"
#include "machine/text_cache.hpp"

namespace platform {

class RedrawnPage {
public:
    explicit RedrawnPage(TextCache& texts);

    // Blank, with nothing kept.
    void reset();
    // The pixels of `page`, with no calls kept: the calls after the next
    // clear draw it whole (a page put back from a saved state).
    void assign(const Page& page);
    // clearviewport: the page is what the calls from here on draw.
    void clear();
    void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        if (matching_ && again(Call::kLine, x1, y1, x2, y2)) return;
        Call& call = next_call(Call::Kind::line, Call::kLine, x1, y1, x2, y2);
        call.set_box(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
        if (&call == &aside_) add_now(call, nullptr, 0);
    }
    void circle(int16_t cx, int16_t cy, int16_t r);
    // `kept` is the cache's text for `bytes` (which end at a NUL), or null
    // when it is not kept.
    void text(int16_t x, int16_t y, const char* bytes, size_t length, TextCache::Text* kept);

    // The kept text of the call that came in this place last time, when it
    // drew `bytes` at (x, y) too, with their length; else null.
    TextCache::Text* same_text(int16_t x, int16_t y, const char* bytes, size_t& length) {
        if (!pending_ || !shown_known_ || next_.count >= shown_.count) return nullptr;
        const Call& was = shown_.calls[next_.count];
        if (was.kind != Call::Kind::text || was.what == 0 || was.a != x || was.b != y) return nullptr;
        if (std::strncmp(shown_.text_of(was), bytes, was.text_length + size_t{1}) != 0) return nullptr;
        length = was.text_length;
        return texts_.still(was.slot, was.what - Call::kFirstText);
    }

    // The page as its calls since the last clear draw it.
    const Page& pixels();

private:
    struct Call {
        enum class Kind : uint8_t { line, circle, text };
        static constexpr uint64_t kLine = 1, kCircle = 2, kFirstText = 16;
        int16_t a, b, c, d;  // x1 y1 x2 y2, cx cy r, or x y
        // The page bytes it can touch: rows top to bottom, bytes left to
        // right, inclusive; none when top > bottom.
        int16_t top, bottom, left, right;
        // What the call is beside its coordinates: kLine, kCircle, a kept
        // text's id + kFirstText, or 0 for a text not kept (never the same).
        uint64_t what;
        uint16_t text_at, text_length;  // its bytes among the calls' texts
        uint16_t slot;                  // the cache's slot of a kept text
        Kind kind;

        bool same(const Call& o) const {
            uint64_t at, other_at;
            std::memcpy(&at, &a, sizeof at);
            std::memcpy(&other_at, &o.a, sizeof other_at);
            return what == o.what && at == other_at && what != 0;
        }
        bool touches_nothing() const { return top > bottom; }
        // The bytes of the box from (x0, y0) to (x1, y1) inclusive, clipped
        // to the page; none when it misses the page.
        void set_box(int x0, int y0, int x1, int y1) {
            if (x1 < 0 || x0 >= kScreenWidth || y1 < 0 || y0 >= kScreenHeight || x0 > x1 || y0 > y1) {
                top = 1;
                bottom = left = right = 0;
                return;
            }
            top = static_cast<int16_t>(std::max(y0, 0));
            bottom = static_cast<int16_t>(std::min(y1, kScreenHeight - 1));
            left = static_cast<int16_t>(std::max(x0, 0) >> 3);
            right = static_cast<int16_t>(std::min(x1, kScreenWidth - 1) >> 3);
        }
    };

    // The calls since a clear, with their texts' bytes, in room taken once.
    struct Calls {
        static constexpr size_t kCalls = 1024, kTextBytes = 16384;  // text_at fits 16 bits
        std::unique_ptr<Call[]> calls;
        size_t count = 0;
        std::vector<char> text;
        size_t text_used = 0;

        Calls();
        // Room for one more call, or null when there is none.
        Call* more() { return count == kCalls ? nullptr : &calls[count++]; }
        std::span<const Call> all() const { return {calls.get(), count}; }
        // Keeps the text of the call just added; false when there is no
        // room for it.
        bool keep_text(const char* bytes, size_t length);
        bool add(const Call& call, const char* bytes, size_t length);
        void clear();
        const char* text_of(const Call& call) const { return text.data() + call.text_at; }
    };

    // Where the calls that differ drew, or will: a range of bytes for each
    // band of eight rows.
    struct Damage {
        static constexpr int kBandRows = 8, kBands = kScreenHeight / kBandRows;
        int16_t left[kBands], right[kBands];
        int first = kBands, last = -1;

        Damage();
        void add(const Call& call);
        bool touches(const Call& call) const;
        void clear_on(Page& page) const;
    };

    // While this frame's calls so far are the last time's first ones: true
    // when the call is the last time's next one too, which is then taken for
    // it, with nothing written; else false, and the calls from this one on
    // are written. `what` 0 (a text not kept) is never the same.
    bool again(uint64_t what, int16_t a, int16_t b, int16_t c, int16_t d) {
        if (next_.count < shown_.count && what != 0) {
            const Call& was = shown_.calls[next_.count];
            if (was.what == what && was.a == a && was.b == b && was.c == c && was.d == d) {
                ++next_.count;
                if (was.kind == Call::Kind::text) next_.text_used = was.text_at + was.text_length + size_t{1};
                return true;
            }
        }
        matching_ = false;
        same_ = next_.count;
        same_text_ = next_.text_used;
        return false;
    }
    // Where the next call is written: in the calls kept while the page is
    // pending and has room, else aside, to be drawn at once by add_now.
    Call* more() {
        Call* call = pending_ ? next_.more() : nullptr;
        return call != nullptr ? call : &aside_;
    }
    // The next call with its kind and values, written in its place field by
    // field: a call put together aside and copied in would be read back
    // wider than it was written.
    Call& next_call(Call::Kind kind, uint64_t what, int16_t a, int16_t b, int16_t c, int16_t d) {
        Call& call = *more();
        call.kind = kind;
        call.what = what;
        call.a = a;
        call.b = b;
        call.c = c;
        call.d = d;
        return call;
    }
    void add_now(const Call& call, const char* bytes, size_t length);
    // Draws the call, whose text (when it is one) has the bytes `text`.
    void draw(const Call& call, const char* text);
    void settle();
    // Where the calls from the `from`th on differ between the two times.
    void mark_differences(Damage& damage, size_t from) const;

    TextCache& texts_;
    Page page_;
    Calls shown_;  // the calls the page's pixels are, when shown_known_
    // The calls since the last clear, while pending_: the first same_ of
    // them, with their texts' first same_text_ bytes, are shown_'s own, and
    // only counted here; the rest are written at their places.
    Calls next_;
    size_t same_ = 0, same_text_ = 0;
    bool matching_ = false;  // every call since the clear was shown_'s own
    Call aside_{};
    bool shown_known_ = true;
    bool pending_ = false;
};

}  // namespace platform
