/*
 * Turns keyboard callbacks and polled pad buttons into one queue of PC-98 key events. key() and
 * button() first drop input that changes nothing, each by its own held bits, then meet in press()
 * and release(), where a count for each scan code merges inputs on the same key. The queue grows
 * until clear() is called.
 */
#include "backends/libretro/retro_input.hpp"

#include "backends/libretro/retro_keys.hpp"
#include "hostkeys/host_keys.hpp"

namespace platform {

unsigned retropad_id(PadButton button) {
    switch (button) {
        case PadButton::south: return RETRO_DEVICE_ID_JOYPAD_B;
        case PadButton::east: return RETRO_DEVICE_ID_JOYPAD_A;
        case PadButton::start: return RETRO_DEVICE_ID_JOYPAD_START;
        case PadButton::back: return RETRO_DEVICE_ID_JOYPAD_SELECT;
        case PadButton::dpad_up: return RETRO_DEVICE_ID_JOYPAD_UP;
        case PadButton::dpad_down: return RETRO_DEVICE_ID_JOYPAD_DOWN;
        case PadButton::left_shoulder: return RETRO_DEVICE_ID_JOYPAD_L;
        case PadButton::right_shoulder: return RETRO_DEVICE_ID_JOYPAD_R;
    }
    return RETRO_DEVICE_ID_JOYPAD_B;
}

// Room for every event of a frame's hammering, so that a frame allocates
// nothing.
RetroInput::RetroInput() { events_.reserve(256); }

void RetroInput::key(bool down, unsigned keycode, uint32_t character) {
    if (keycode == RETROK_UNKNOWN || keycode >= RETROK_LAST) {
        if (down && character > 0 && character <= 0xFF) {
            events_.push_back({KeyEvent::Kind::chr, kNoScan, static_cast<int16_t>(character)});
        }
        return;
    }
    const bool held = keys_held_[keycode];
    // A release with no press on record could take away a count that a pad button still holds on
    // the same PC-98 key.
    if (!down && !held) return;
    keys_held_[keycode] = down;
    const uint16_t usage = usage_of_retro_key(keycode);
    const HostKeyAction action = !down ? HostKeyAction::release : held ? HostKeyAction::repeat : HostKeyAction::press;
    const KeyEvent event = host_key_event(usage, action, layout_char_of_retro_key(keycode));
    switch (event.kind) {
        case KeyEvent::Kind::down: press(event.scan, event.code); break;
        case KeyEvent::Kind::up: release(event.scan); break;
        case KeyEvent::Kind::chr:
            if (event.code != kNoChar) events_.push_back(event);
            break;
    }
}

void RetroInput::button(const PadDefault& d, bool down) {
    const auto bit = static_cast<size_t>(d.button);
    // Polling reports a held button again each time; passing that on would raise the count without
    // a release to match.
    if (buttons_held_[bit] == down) return;
    buttons_held_[bit] = down;
    if (down) {
        press(d.key.scan, d.key.code);
    } else {
        release(d.key.scan);
    }
}

// A key the PC-98 lacks (kNoScan) types its character at every press.
void RetroInput::press(int16_t scan, int16_t code) {
    // Two inputs on one scan code count 0, 1, 2, and only the step from 0 queues a down.
    if (valid_scan(scan) ? holders_[scan]++ > 0 : code == kNoChar) return;
    events_.push_back({KeyEvent::Kind::down, scan, code});
}

void RetroInput::release(int16_t scan) {
    // Releases count 2, 1, 0 and only the last queues an up; the test for 0 keeps the unsigned
    // count from wrapping to 255.
    if (!valid_scan(scan) || holders_[scan] == 0 || --holders_[scan] > 0) return;
    events_.push_back({KeyEvent::Kind::up, scan, kNoChar});
}

}  // namespace platform
