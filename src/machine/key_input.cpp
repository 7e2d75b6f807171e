/*
 * Passes key events to the keyboard and then to the observer, remembering whether the observer
 * ever failed.
 */
#include "machine/key_input.hpp"

namespace platform {

void KeyInput::apply(const KeyEvent& event) {
    keyboard_.apply(event);
    if (observer_ != nullptr && !observer_->key_taken({at_, event})) observed_ = false;
}

void KeyInput::release_all() {
    if (observer_ != nullptr) {
        for (int16_t scan = 0; scan < kScanCount; ++scan) {
            if (keyboard_.is_down(scan) && !observer_->key_taken({at_, {KeyEvent::Kind::up, scan, kNoChar}})) {
                observed_ = false;
            }
        }
    }
    // Cleared last, because the loop above reads the keys still down.
    keyboard_.release_all();
}

}  // namespace platform
