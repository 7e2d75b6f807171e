// The keyboard model: a ring of 16 characters as DOS buffers them, and the
// 16 bytes of key state the PC-98 keyboard BIOS answers through INT 18h
// function 4. Every key event goes through apply, so both views always agree.
#include "machine/keyboard.hpp"

namespace platform {

namespace {

uint8_t bit_of(int16_t scan) { return static_cast<uint8_t>(1u << (scan % 8)); }

}  // namespace

void Keyboard::apply(const KeyEvent& event) {
    switch (event.kind) {
        case KeyEvent::Kind::down:
            // A down while the key is already down is the host's auto-repeat: the
            // bit stays set and the character is typed again.
            if (valid_scan(event.scan)) map_[event.scan / 8] |= bit_of(event.scan);
            push_char(event.code);
            break;
        case KeyEvent::Kind::up:
            if (valid_scan(event.scan)) map_[event.scan / 8] &= static_cast<uint8_t>(~bit_of(event.scan));
            break;
        case KeyEvent::Kind::chr: push_char(event.code); break;
    }
}

void Keyboard::release_all() { map_.fill(0); }

int16_t Keyboard::take_char() {
    if (count_ == 0) return 0;
    const uint8_t c = buffer_[head_];
    head_ = (head_ + 1) % kBufferSize;
    --count_;
    return c;
}

uint8_t Keyboard::group(int g) const {
    if (g < 0 || g >= kGroups) return 0;
    return map_[g];
}

bool Keyboard::is_down(int16_t scan) const { return valid_scan(scan) && (map_[scan / 8] & bit_of(scan)) != 0; }

// Keys that type nothing pass kNoChar; a code outside a byte is not a
// character either. Like DOS, a full buffer drops what arrives.
void Keyboard::push_char(int16_t code) {
    if (code < 0 || code > 255) return;
    if (count_ == kBufferSize) return;
    buffer_[(head_ + count_) % kBufferSize] = static_cast<uint8_t>(code);
    ++count_;
}

}  // namespace platform
