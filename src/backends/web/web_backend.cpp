#include "backends/web/web_backend.hpp"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <map>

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
EM_JS(void, page_bind_pad_button, (int button, int scan, int code), { Module.renda.bindPadButton(button, scan, code); });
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
    kKeyDown = 6,     // a PC-98 key by scan code, with its character (a pad's button)
    kKeyUp = 7,
};

// The game on a pad, as in the window: the face buttons for the keys of the
// menus and the launch, the shoulders for the alternating mode's keypad 1
// and 2. Buttons by their number in the standard gamepad.
constexpr int kPadButtons = 17;
struct PadDefault {
    int button;
    Pc98Key key;
};
constexpr PadDefault kPadDefaults[] = {
    {0, {0x34, 32}},   // south: Space
    {1, {0x1C, 13}},   // east: Return
    {9, {0x1C, 13}},   // start: Return
    {8, {0x00, 27}},   // back: ESC
    {12, {0x3A, 11}},  // d-pad up: cursor up
    {13, {0x3D, 10}},  // d-pad down: cursor down
    {4, {0x4A, '1'}},  // left shoulder: keypad 1
    {5, {0x4B, '2'}},  // right shoulder: keypad 2
};

class WebBackend final : public Backend {
public:
    WebBackend(double fps, std::optional<std::vector<ScriptedEvent>> script, const std::vector<KeyBinding>& bindings)
        : pixels_(kCanvasBytes), pace_(fps) {
        if (script) script_.emplace(std::move(*script));
        for (const PadDefault& d : kPadDefaults) pad_[static_cast<size_t>(d.button)] = d.key;
        for (const KeyBinding& b : bindings) {
            if (b.from.kind == HostInput::Kind::key) {
                keys_[static_cast<uint16_t>(b.from.id)] = b.to;
            } else if (b.from.id >= 0 && b.from.id < kPadButtons) {
                pad_[static_cast<size_t>(b.from.id)] = b.to;
            }
        }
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
        for (int button = 0; button < kPadButtons; ++button) {
            const Pc98Key& key = pad_[static_cast<size_t>(button)];
            page_bind_pad_button(button, key.scan, key.code);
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
        page_present(frame_start, work);
        woke_at_ = emscripten_get_now();  // the game's own time starts after the page's drawing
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

    // A host key's event: the board's own for a key left alone; for a mapped
    // one, the same event of the key it stands for (none for a silenced one).
    void apply_host_key(KeyInput& input, uint16_t usage, HostKeyAction action, int16_t layout_char) const {
        const KeyEvent event = host_key_event(usage, action, layout_char);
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

    void apply(KeyInput& input, const int32_t* entry) const {
        const auto key = static_cast<uint16_t>(entry[1]);
        const auto layout_char = static_cast<int16_t>(entry[2]);
        switch (entry[0]) {
            case kHostPress: apply_host_key(input, key, HostKeyAction::press, layout_char); break;
            case kHostRepeat: apply_host_key(input, key, HostKeyAction::repeat, layout_char); break;
            case kHostRelease: apply_host_key(input, key, HostKeyAction::release, layout_char); break;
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

    std::vector<uint8_t> pixels_;  // the canvas's ImageData lies here
    DisplayPace pace_;
    std::optional<double> woke_at_;  // when the last frame was shown
    std::array<int32_t, 3 * kBatch> queued_{};
    std::optional<ScriptFeed> script_;  // the keys to play; none: the live keys
    std::map<uint16_t, Pc98Key> keys_;  // the host keys mapped, by USB HID usage
    std::array<Pc98Key, kPadButtons> pad_{};
};

}  // namespace

std::unique_ptr<Backend> make_web_backend(double fps, std::optional<std::vector<ScriptedEvent>> script,
                                          const std::vector<KeyBinding>& bindings) {
    return std::make_unique<WebBackend>(fps, std::move(script), bindings);
}

}  // namespace platform
