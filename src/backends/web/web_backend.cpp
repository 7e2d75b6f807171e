#include "backends/web/web_backend.hpp"

#include <emscripten.h>

#include "backends/web/canvas_pixels.hpp"
#include "formats/keyscript.hpp"
#include "hostkeys/host_keys.hpp"
#include "hostkeys/pad_defaults.hpp"

namespace platform {

namespace {

// The page's side of the backend, in page.js.
// clang-format off
EM_JS(bool, web_open_canvas, (uint8_t* rgba, int bytes), { return Module.renda.openCanvas(rgba, bytes); });
EM_JS(void, web_bind_code, (const char* code, int length, int usage),
      { Module.renda.bindCode(UTF8ToString(code, length), usage); });
EM_JS(void, web_bind_touch_key, (const char* name, int length, int index),
      { Module.renda.bindTouchKey(UTF8ToString(name, length), index); });
EM_JS(void, web_present, (double frame_start, double work, double frames, int first_row, int end_row),
      { Module.renda.present(frame_start, work, frames, first_row, end_row); });
EM_JS(int, web_take_keys, (int32_t* out, int max, double until), { return Module.renda.takeKeys(out, max, until); });
EM_JS(void, web_bind_pad_button, (int button, int scan, int code), { Module.renda.bindPadButton(button, scan, code); });
// clang-format on

// What page.js queues for each key, three numbers an entry: the kind, the
// key, and the character the layout types for it.
enum WebKey : int32_t {
    kHostPress = 0,  // a host key by USB HID usage
    kHostRepeat = 1,
    kHostRelease = 2,
    kTouchPress = 3,  // a touch button, by its index in key_names()
    kTouchRelease = 4,
    kReleaseAll = 5,  // the page lost the focus or was hidden
    kKeyDown = 6,     // a PC-98 key by scan code, with its character (a pad's button)
    kKeyUp = 7,
};

// Each pad button's number in the standard gamepad.
int standard_button(PadButton button) {
    switch (button) {
        case PadButton::south: return 0;
        case PadButton::east: return 1;
        case PadButton::start: return 9;
        case PadButton::back: return 8;
        case PadButton::dpad_up: return 12;
        case PadButton::dpad_down: return 13;
        case PadButton::left_shoulder: return 4;
        case PadButton::right_shoulder: return 5;
    }
    return 0;
}

}  // namespace

// A host key's event: the board's own for a key left alone; for a mapped one,
// the same event of the key it stands for (none for a silenced one).
void WebHost::apply_host_key(KeySink& input, uint16_t usage, int action, int16_t layout_char) const {
    const KeyEvent event = host_key_event(usage, static_cast<HostKeyAction>(action), layout_char);
    const auto mapped = keys_.find(usage);
    if (mapped == keys_.end()) {
        input.apply(event);
        return;
    }
    const Pc98Key& to = mapped->second;
    if (to.scan == kNoScan && to.code == kNoChar) return;
    switch (event.kind) {
        case KeyEvent::Kind::down: input.apply({KeyEvent::Kind::down, to.scan, to.code}); break;
        case KeyEvent::Kind::up: input.apply({KeyEvent::Kind::up, to.scan, kNoChar}); break;
        case KeyEvent::Kind::chr: input.apply({KeyEvent::Kind::chr, kNoScan, to.code}); break;
    }
}

// A key the page queued, three numbers.
void WebHost::apply(KeySink& input, const int32_t* entry) const {
    const auto key = static_cast<uint16_t>(entry[1]);
    const auto layout_char = static_cast<int16_t>(entry[2]);
    switch (entry[0]) {
        case kHostPress: apply_host_key(input, key, static_cast<int>(HostKeyAction::press), layout_char); break;
        case kHostRepeat: apply_host_key(input, key, static_cast<int>(HostKeyAction::repeat), layout_char); break;
        case kHostRelease: apply_host_key(input, key, static_cast<int>(HostKeyAction::release), layout_char); break;
        case kKeyDown: input.apply({KeyEvent::Kind::down, static_cast<int16_t>(entry[1]), layout_char}); break;
        case kKeyUp: input.apply({KeyEvent::Kind::up, static_cast<int16_t>(entry[1]), kNoChar}); break;
        case kTouchPress:
        case kTouchRelease: {
            const std::vector<KeyName>& names = key_names();
            if (key >= names.size()) break;
            const KeyName& name = names[key];
            if (entry[0] == kTouchPress)
                input.apply({KeyEvent::Kind::down, name.scan, name.code});
            else
                input.apply({KeyEvent::Kind::up, name.scan, kNoChar});
            break;
        }
        case kReleaseAll: input.release_all(); break;
        default: break;
    }
}

WebHost::WebHost(const std::vector<KeyBinding>& bindings) { bind(bindings); }

void WebHost::bind(const std::vector<KeyBinding>& bindings) {
    keys_.clear();
    pad_ = {};
    for (const PadDefault& d : pad_defaults()) pad_[static_cast<size_t>(standard_button(d.button))] = d.key;
    for (const KeyBinding& b : bindings) {
        if (b.from.kind == HostInput::Kind::key) {
            keys_[static_cast<uint16_t>(b.from.id)] = b.to;
        } else if (b.from.id >= 0 && b.from.id < kPadButtons) {
            pad_[static_cast<size_t>(b.from.id)] = b.to;
        }
    }
}

bool WebHost::open() {
    if (!web_open_canvas(pixels_.get(), static_cast<int>(kCanvasBytes))) return false;
    for (const HostKey& key : host_keys()) {
        if (!key.code.empty()) web_bind_code(key.code.data(), static_cast<int>(key.code.size()), key.usage);
    }
    const std::vector<KeyName>& names = key_names();
    for (size_t i = 0; i < names.size(); ++i) {
        web_bind_touch_key(names[i].name.data(), static_cast<int>(names[i].name.size()), static_cast<int>(i));
    }
    tell_pad();
    return true;
}

void WebHost::rebind(const std::vector<KeyBinding>& bindings) {
    bind(bindings);
    tell_pad();
}

void WebHost::tell_pad() const {
    for (int button = 0; button < kPadButtons; ++button) {
        const Pc98Key& key = pad_[static_cast<size_t>(button)];
        web_bind_pad_button(button, key.scan, key.code);
    }
}

void WebHost::show(const Page& page, uint64_t flip, double frame_start, double work) {
    CanvasRows rows{0, kScreenHeight};
    if (!drawn_) {  // a new run's canvas: all of it
        page_to_rgba(page, pixels_.get());
        shown_ = page;
        drawn_ = true;
    } else {
        rows = update_rgba(page, shown_, pixels_.get());
    }
    web_present(frame_start, work, static_cast<double>(flip), rows.first, rows.end);
}

void WebHost::take_keys(KeySink& input, bool live, double until) {
    int count = 0;
    do {
        count = web_take_keys(queued_.data(), kBatch, until);
        if (live) {
            for (int i = 0; i < count; ++i) apply(input, &queued_[3 * i]);
        }
    } while (count == kBatch);
}

}  // namespace platform
