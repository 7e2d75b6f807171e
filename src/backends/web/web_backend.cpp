#include "backends/web/web_backend.hpp"

#include <emscripten.h>

#include <array>
#include <cstdint>

#include "backends/hostkeys/host_keys.hpp"
#include "backends/web/canvas_pixels.hpp"
#include "backends/web/display_pace.hpp"
#include "host/keyscript.hpp"
#include "machine/run_ended.hpp"

namespace platform {

namespace {

// The page's side of the backend, in page.js.
// clang-format off
EM_JS(bool, page_open_canvas, (uint8_t* rgba, int bytes), { return Module.renda.openCanvas(rgba, bytes); });
EM_JS(void, page_bind_code, (const char* code, int length, int usage),
      { Module.renda.bindCode(UTF8ToString(code, length), usage); });
EM_JS(void, page_bind_touch_key, (const char* name, int length, int index),
      { Module.renda.bindTouchKey(UTF8ToString(name, length), index); });
// Waits for the browser's next display frame; its start, in milliseconds.
EM_ASYNC_JS(double, page_next_display_frame, (), { return await Module.renda.nextDisplayFrame(); });
EM_JS(void, page_present, (double frame_start, double work), { Module.renda.present(frame_start, work); });
EM_JS(int, page_take_keys, (int32_t* out, int max), { return Module.renda.takeKeys(out, max); });
// The player asked for another run (a replay) while this one is on.
EM_JS(bool, page_stop_asked, (), { return Module.renda.stopAsked; });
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

class WebBackend final : public Backend {
public:
    WebBackend(double fps, std::optional<std::vector<ScriptedEvent>> script) : pixels_(kCanvasBytes), pace_(fps) {
        if (script) script_.emplace(std::move(*script));
    }

    bool open() override {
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

    // The last frame stays on the canvas.
    void close() override {}

    void show(const Page& page) override {
        page_to_rgba(page, pixels_.data());
        const double work = woke_at_ ? emscripten_get_now() - *woke_at_ : 0;
        double frame_start = 0;
        do {
            frame_start = page_next_display_frame();
        } while (!pace_.shows(frame_start));
        woke_at_ = emscripten_get_now();
        page_present(frame_start, work);
    }

    void take_events(KeyInput& input) override {
        if (page_stop_asked()) throw RunEnded{0};
        int count = 0;
        do {
            count = page_take_keys(queued_.data(), kBatch);
            if (!script_) {
                for (int i = 0; i < count; ++i) apply(input, &queued_[3 * i]);
            }
        } while (count == kBatch);
        if (script_) script_->feed(input);
    }

private:
    static constexpr int kBatch = 32;

    static void apply(KeyInput& input, const int32_t* entry) {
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

    std::vector<uint8_t> pixels_;  // the canvas's ImageData lies here
    DisplayPace pace_;
    std::optional<double> woke_at_;  // when the last frame was shown
    std::array<int32_t, 3 * kBatch> queued_{};
    std::optional<ScriptFeed> script_;  // the keys to play; none: the live keys
};

}  // namespace

std::unique_ptr<Backend> make_web_backend(double fps, std::optional<std::vector<ScriptedEvent>> script) {
    return std::make_unique<WebBackend>(fps, std::move(script));
}

}  // namespace platform
