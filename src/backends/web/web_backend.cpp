#include "backends/web/web_backend.hpp"

#include <emscripten.h>

#include "backends/web/canvas_pixels.hpp"
#include "formats/keyscript.hpp"
#include "hostkeys/host_keys.hpp"

namespace platform {

namespace {

// The page's side of the backend, in page.js.
// clang-format off
EM_JS(bool, page_open_canvas, (uint8_t* rgba, int bytes), { return Module.renda.openCanvas(rgba, bytes); });
EM_JS(void, page_bind_code, (const char* code, int length, int usage),
      { Module.renda.bindCode(UTF8ToString(code, length), usage); });
EM_JS(void, page_bind_touch_key, (const char* name, int length, int index),
      { Module.renda.bindTouchKey(UTF8ToString(name, length), index); });
EM_JS(void, page_present, (double frame_start, double work, double frames),
      { Module.renda.present(frame_start, work, frames); });
EM_JS(int, page_take_keys, (int32_t* out, int max), { return Module.renda.takeKeys(out, max); });
// clang-format on

// What page.js queues for each key, three numbers an entry: the kind, the
// key, and the character the layout types for it.
enum PageKey : int32_t {
    kHostPress = 0,  // a host key by USB HID usage
    kHostRepeat = 1,
    kHostRelease = 2,
    kTouchPress = 3,  // a touch button, by its index in key_names()
    kTouchRelease = 4,
    kReleaseAll = 5,  // the page lost the focus or was hidden
};

// A key the page queued, three numbers.
void apply(KeySink& input, const int32_t* entry) {
    const auto key = static_cast<uint16_t>(entry[1]);
    const auto layout_char = static_cast<int16_t>(entry[2]);
    switch (entry[0]) {
        case kHostPress: input.apply(host_key_event(key, HostKeyAction::press, layout_char)); break;
        case kHostRepeat: input.apply(host_key_event(key, HostKeyAction::repeat, layout_char)); break;
        case kHostRelease: input.apply(host_key_event(key, HostKeyAction::release, layout_char)); break;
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

}  // namespace

WebHost::WebHost() : pixels_(kCanvasBytes) {}

bool WebHost::open() {
    if (!page_open_canvas(pixels_.data(), static_cast<int>(pixels_.size()))) return false;
    for (const HostKey& key : host_keys()) {
        if (!key.code.empty()) page_bind_code(key.code.data(), static_cast<int>(key.code.size()), key.usage);
    }
    const std::vector<KeyName>& names = key_names();
    for (size_t i = 0; i < names.size(); ++i) {
        page_bind_touch_key(names[i].name.data(), static_cast<int>(names[i].name.size()), static_cast<int>(i));
    }
    return true;
}

void WebHost::show(const Page& page, uint64_t flip, double frame_start, double work) {
    page_to_rgba(page, pixels_.data());
    page_present(frame_start, work, static_cast<double>(flip));
}

void WebHost::take_keys(KeySink& input, bool live) {
    int count = 0;
    do {
        count = page_take_keys(queued_.data(), kBatch);
        if (live) {
            for (int i = 0; i < count; ++i) apply(input, &queued_[3 * i]);
        }
    } while (count == kBatch);
}

}  // namespace platform
