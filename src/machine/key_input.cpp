#include "machine/key_input.hpp"

namespace platform {

void KeyInput::apply(const KeyEvent& event) {
    keyboard_.apply(event);
    if (observer_ != nullptr) observer_->key_taken({at_, event});
}

void KeyInput::release_all() {
    if (observer_ != nullptr) {
        for (int16_t scan = 0; scan < kScanCount; ++scan) {
            if (keyboard_.is_down(scan)) observer_->key_taken({at_, {KeyEvent::Kind::up, scan, kNoChar}});
        }
    }
    keyboard_.release_all();
}

void ScriptFeed::feed(KeyInput& input) {
    while (next_ < events_.size() && events_[next_].at <= input.at()) {
        input.apply(events_[next_].event);
        ++next_;
    }
}

}  // namespace platform
