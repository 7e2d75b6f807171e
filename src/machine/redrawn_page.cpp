#include "machine/redrawn_page.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "machine/font.hpp"

namespace platform {

namespace {

// How far ahead a call is looked for among the last time's when it is not
// the one in its place.
constexpr size_t kLookAhead = 8;

}  // namespace

RedrawnPage::Calls::Calls() {
    calls = std::make_unique<Call[]>(kCalls);
    text.resize(kTextBytes);
}

bool RedrawnPage::Calls::keep_text(const char* bytes, size_t length) {
    if (text_used + length + 1 > kTextBytes) return false;
    calls[count - 1].text_at = static_cast<uint16_t>(text_used);
    calls[count - 1].text_length = static_cast<uint16_t>(length);
    std::memcpy(text.data() + text_used, bytes, length);
    text[text_used + length] = '\0';
    text_used += length + 1;
    return true;
}

bool RedrawnPage::Calls::add(const Call& call, const char* bytes, size_t length) {
    Call* room = more();
    if (room == nullptr) return false;
    *room = call;
    if (call.kind != Call::Kind::text || keep_text(bytes, length)) return true;
    --count;
    return false;
}

void RedrawnPage::Calls::clear() {
    count = 0;
    text_used = 0;
}

RedrawnPage::Damage::Damage() {
    std::fill(std::begin(left), std::end(left), int16_t{kRowBytes});
    std::fill(std::begin(right), std::end(right), int16_t{-1});
}

void RedrawnPage::Damage::add(const Call& call) {
    if (call.touches_nothing()) return;
    const int b0 = call.top / kBandRows;
    const int b1 = call.bottom / kBandRows;
    for (int b = b0; b <= b1; ++b) {
        left[b] = std::min(left[b], call.left);
        right[b] = std::max(right[b], call.right);
    }
    first = std::min(first, b0);
    last = std::max(last, b1);
}

bool RedrawnPage::Damage::touches(const Call& call) const {
    if (call.touches_nothing() || call.bottom < first * kBandRows || call.top >= (last + 1) * kBandRows) return false;
    const int b0 = std::max(first, call.top / kBandRows);
    const int b1 = std::min(last, call.bottom / kBandRows);
    for (int b = b0; b <= b1; ++b) {
        if (left[b] <= call.right && call.left <= right[b]) return true;
    }
    return false;
}

void RedrawnPage::Damage::clear_on(Page& page) const {
    for (int b = first; b <= last; ++b) {
        if (right[b] < left[b]) continue;
        const int bytes = right[b] - left[b] + 1;
        uint8_t* row = page.row(b * kBandRows) + left[b];
        for (int r = 0; r < kBandRows; ++r, row += kRowBytes) zero_bytes(row, bytes);
    }
}

RedrawnPage::RedrawnPage(TextCache& texts) : texts_(texts) {}

void RedrawnPage::reset() {
    page_.clear();
    shown_.clear();
    next_.clear();
    shown_known_ = true;
    pending_ = false;
    matching_ = false;
}

void RedrawnPage::assign(const Page& page) {
    page_ = page;
    shown_.clear();
    next_.clear();
    shown_known_ = false;
    pending_ = false;
    matching_ = false;
}

void RedrawnPage::clear() {
    next_.clear();
    pending_ = true;
    // The calls are compared with the last time's as they come, until one
    // differs.
    matching_ = shown_known_;
    same_ = 0;
    same_text_ = 0;
}

void RedrawnPage::circle(int16_t cx, int16_t cy, int16_t r) {
    if (matching_ && again(Call::kCircle, cx, cy, r, 0)) return;
    Call& call = next_call(Call::Kind::circle, Call::kCircle, cx, cy, r, 0);
    call.set_box(cx - r, cy - r, cx + r, cy + r);
    if (&call == &aside_) add_now(call, nullptr, 0);
}

void RedrawnPage::text(int16_t x, int16_t y, const char* bytes, size_t length, TextCache::Text* kept) {
    const uint64_t what = kept ? kept->id() + Call::kFirstText : 0;
    if (matching_ && again(what, x, y, 0, 0)) return;
    Call& call = next_call(Call::Kind::text, what, x, y, 0, 0);
    call.slot = kept ? texts_.slot_of(*kept) : uint16_t{0};
    // A text not kept may run to the right edge.
    const int right = kept ? x + kept->width() - 1 : kScreenWidth - 1;
    call.set_box(x, y, right, y + kCellHeight - 1);
    if (&call == &aside_) {
        add_now(call, bytes, length);
    } else if (!next_.keep_text(bytes, length)) {
        const Call whole = call;
        --next_.count;
        add_now(whole, bytes, length);
    }
}

void RedrawnPage::add_now(const Call& call, const char* bytes, size_t length) {
    // Too many calls to keep: the page is drawn now, and the rest of the
    // frame drawn as it comes.
    settle();
    draw(call, bytes);
    if (shown_known_) shown_known_ = shown_.add(call, bytes, length);
}

void RedrawnPage::draw(const Call& call, const char* text) {
    switch (call.kind) {
        case Call::Kind::line: draw_line(page_, call.a, call.b, call.c, call.d); break;
        case Call::Kind::circle: draw_circle(page_, call.a, call.b, call.c); break;
        case Call::Kind::text: {
            TextCache::Text* kept = nullptr;
            if (call.what != 0) {
                kept = texts_.still(call.slot, call.what - Call::kFirstText);
                if (kept == nullptr) kept = texts_.find(text);
            }
            if (kept != nullptr) {
                TextCache::draw(page_, call.a, call.b, *kept);
            } else {
                draw_text(page_, call.a, call.b, text);
            }
            break;
        }
    }
}

void RedrawnPage::mark_differences(Damage& damage, size_t from) const {
    const std::span<const Call> now = next_.all().subspan(from);
    const std::span<const Call> was = shown_.all().subspan(from);
    size_t i = 0, j = 0;
    while (i < now.size() && j < was.size()) {
        const Call& n = now[i];
        const Call& w = was[j];
        if (n.same(w)) {
            ++i;
            ++j;
            continue;
        }
        if (n.kind == w.kind && n.a == w.a) {
            // The same call in its place with other values.
            damage.add(n);
            damage.add(w);
            ++i;
            ++j;
            continue;
        }
        const size_t end = std::min(was.size(), j + 1 + kLookAhead);
        size_t k = j + 1;
        while (k < end && !n.same(was[k])) ++k;
        if (k < end) {
            // Calls of last time left out this time.
            for (; j < k; ++j) damage.add(was[j]);
            continue;
        }
        // A call new this time.
        damage.add(n);
        ++i;
    }
    for (; i < now.size(); ++i) damage.add(now[i]);
    for (; j < was.size(); ++j) damage.add(was[j]);
}

void RedrawnPage::settle() {
    if (!pending_) return;
    pending_ = false;
    if (matching_) {
        same_ = next_.count;
        same_text_ = next_.text_used;
        matching_ = false;
    }
    if (!shown_known_) {
        page_.clear();
        for (const Call& call : next_.all()) draw(call, next_.text_of(call));
        std::swap(shown_, next_);
        shown_known_ = true;
        return;
    }
    // The first same_ calls are the same both times. Outside the damage,
    // the calls of both times that are the same draw the same pixels, and
    // every other call draws none there; inside it, the page is cleared and
    // every call that reaches it drawn again.
    Damage damage;
    mark_differences(damage, same_);
    if (damage.first <= damage.last) {
        damage.clear_on(page_);
        for (const Call& call : shown_.all().first(same_)) {
            if (damage.touches(call)) draw(call, shown_.text_of(call));
        }
        for (const Call& call : next_.all().subspan(same_)) {
            if (damage.touches(call)) draw(call, next_.text_of(call));
        }
    }
    if (same_ == 0) {
        std::swap(shown_, next_);
        return;
    }
    // The calls after those, with their texts, take the last time's places.
    std::copy(next_.calls.get() + same_, next_.calls.get() + next_.count, shown_.calls.get() + same_);
    shown_.count = next_.count;
    std::memcpy(shown_.text.data() + same_text_, next_.text.data() + same_text_, next_.text_used - same_text_);
    shown_.text_used = next_.text_used;
}

const Page& RedrawnPage::pixels() {
    settle();
    return page_;
}

}  // namespace platform
