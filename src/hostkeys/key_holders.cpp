/*
 * Counts the inputs holding each scan code, so that overlapping presses end in one release.
 */
#include "hostkeys/key_holders.hpp"

namespace platform {

void KeyHolders::apply(const KeyEvent& event, KeySink& input) {
    if (valid_scan(event.scan)) {
        uint8_t& holders = holders_[static_cast<size_t>(event.scan)];
        if (event.kind == KeyEvent::Kind::down && holders < UINT8_MAX) ++holders;
        // With two holders, the first release leaves 1 and stops here.
        if (event.kind == KeyEvent::Kind::up && holders > 0 && --holders > 0) return;
    }
    input.apply(event);
}

void KeyHolders::release_all(KeySink& input) {
    holders_.fill(0);
    input.release_all();
}

}  // namespace platform
