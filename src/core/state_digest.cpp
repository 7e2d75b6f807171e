/*
 * Folds a machine snapshot, the globals and the scorecard into one 64-bit number. The fields go in
 * by a fixed order, narrow ones packed side by side in a word. Saved states carry the result, so a
 * change to the order, the packing or the constants makes digests already saved stop matching.
 */
#include "core/state_digest.hpp"

#include <cstring>
#include <type_traits>

namespace platform {

namespace {

// Eight bytes at a time: a page is hashed in some microseconds.
class Digest {
public:
    void word(uint64_t w) {
        // A multiplication carries only upwards, so the shift after it brings high bits down to
        // affect the low ones.
        hash_ = (hash_ ^ w) * 0x9E3779B97F4A7C15ull;
        hash_ ^= hash_ >> 29;
    }
    void bytes(const void* data, size_t size) {
        const auto* at = static_cast<const unsigned char*>(data);
        for (; size >= 8; at += 8, size -= 8) {
            uint64_t w;
            std::memcpy(&w, at, 8);
            word(w);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, at, size);
        // Zero to seven bytes are left here. On a little-endian machine their count lands in the
        // unused top byte and tells trailing zeros from absent bytes: ten bytes make one full
        // word, then a tail marked 2.
        word(tail ^ static_cast<uint64_t>(size) << 56);
    }
    // The 80 bits of an extended real, none of its padding.
    void real(Extended v) { extended(v); }
    template <class E>
    void extended(const E& v) {
        if constexpr (std::is_same_v<E, long double>) {
            unsigned char bits[10];
            std::memcpy(bits, &v, sizeof bits);
            bytes(bits, sizeof bits);
        } else {
            word(v.mantissa());
            word(v.sign_exponent());
        }
    }
    void real(Double v) {
        const double d = static_cast<double>(v);
        bytes(&d, sizeof d);
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0x243F6A8885A308D3ull;
};

}  // namespace

uint64_t state_digest(const Machine::Snapshot& machine, const Globals& globals, const Scorecard& scorecard) {
    // The keyboard is hashed as raw bytes, so padding in it would make equal states differ.
    static_assert(std::has_unique_object_representations_v<Keyboard>);
    Digest d;
    for (const Page& page : machine.pages) d.bytes(page.bits.data(), page.bits.size());
    d.word(static_cast<uint64_t>(machine.active) | static_cast<uint64_t>(machine.visual) << 8 |
           static_cast<uint64_t>(machine.open) << 16);
    d.bytes(&machine.keyboard, sizeof machine.keyboard);
    for (const Machine::Queued& q : machine.queue) {
        const KeyEvent& e = q.scripted.event;
        d.word(q.scripted.at.flip);
        d.word(static_cast<uint64_t>(q.scripted.at.poll) << 32 | static_cast<uint64_t>(e.kind) << 24 |
               (static_cast<uint64_t>(static_cast<uint16_t>(e.scan)) << 8) | static_cast<uint64_t>(q.release_all));
        d.word(static_cast<uint16_t>(e.code));
    }
    d.word(machine.queue.size());
    d.word(machine.flips);
    d.word(machine.polls);
    d.word(static_cast<uint64_t>(static_cast<uint32_t>(machine.stop_status)));
    // The casts through uint16_t keep a negative value from spreading its sign over the
    // neighbouring fields: -1 fills just its own 16 bits.
    d.word(static_cast<uint16_t>(globals.y) | static_cast<uint64_t>(static_cast<uint16_t>(globals.m)) << 16 |
           static_cast<uint64_t>(static_cast<uint16_t>(globals.ero)) << 32 |
           static_cast<uint64_t>(static_cast<uint16_t>(globals.nin)) << 48);
    d.word(static_cast<uint16_t>(globals.active));
    d.real(globals.x);
    d.real(globals.top);
    d.real(globals.hiki);
    d.real(globals.modo);
    d.word(scorecard.hits | static_cast<uint64_t>(scorecard.launches) << 32);
    d.word(scorecard.stops | static_cast<uint64_t>(scorecard.screen) << 32);
    d.real(scorecard.launch_speed);
    d.real(scorecard.point);
    return d.value();
}

}  // namespace platform
