// The libretro core: the game for any libretro frontend (RetroArch), with no
// content to load. Each retro_run hands the keys gathered since the last
// one to the game, runs one frame and sends its picture. The API's entry
// points are free functions, so the core's state is this file's one object.
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include <libretro.h>
#include "backends/libretro/frame_pixels.hpp"
#include "backends/libretro/retro_input.hpp"
#include "backends/libretro/retro_options.hpp"
#include "backends/libretro/retro_state.hpp"
#include "core/game_core.hpp"
#include "messages/messages.hpp"
#include "os/attributes.hpp"
#include "session/session.hpp"

#define RENDA98_EXPORT RENDA98_SHOWN

namespace platform {
namespace {

inline constexpr double kFps = 60.0;
// Silence at a rate that makes whole frames of it.
inline constexpr double kSampleRate = 48000.0;
// 48000 / 60 = 800 stereo pairs a frame, with no remainder to carry; a change to either rate needs
// a new count here.
inline constexpr size_t kSamplesPerFrame = 800;

// Ratio of the whole picture, not of one pixel: 640 / 400 = 1.6.
inline constexpr float kSquarePixels = 640.0f / 400.0f;
// A PC-98 monitor showed the 400 lines on a 4:3 tube: pixels 1.2 times as
// tall as wide.
inline constexpr float kTallPixels = 4.0f / 3.0f;

// The frontend's functions, each null until its retro_set_ entry point has stored it.
struct Callbacks {
    retro_environment_t environment = nullptr;
    retro_video_refresh_t video = nullptr;
    retro_audio_sample_batch_t audio_batch = nullptr;
    retro_input_poll_t input_poll = nullptr;
    retro_input_state_t input_state = nullptr;
};

struct Core {
    Callbacks cb;
    bool can_dupe = false;
    bool pad_bitmask = false;  // the pad read whole, in one call a frame
    CoreOptionTables options;
    float aspect = kSquarePixels;
    std::unique_ptr<Session> session;  // the game loaded
    bool shutdown_asked = false;
    RetroInput input;
    XrgbPicture picture;  // the picture the frontend has last been given
    // Two channels of 800 samples, all zero; retro_run sends them and nothing writes to them.
    std::array<int16_t, kSamplesPerFrame * 2> silence{};
};

Core core;

// With no callback set this is false, the same as a command the frontend refuses, so callers have
// one failure to handle.
bool environment(unsigned command, void* data) { return core.cb.environment && core.cb.environment(command, data); }

// The aspect the frontend's option asks for.
float asked_aspect() {
    retro_variable variable{kAspectKey, nullptr};
    if (!environment(RETRO_ENVIRONMENT_GET_VARIABLE, &variable) || variable.value == nullptr) return kSquarePixels;
    return std::strcmp(variable.value, kAspectTall) == 0 ? kTallPixels : kSquarePixels;
}

// Why a state was not loaded, in the frontend's log.
void log_refusal(const std::string& why) {
    retro_log_callback log{};
    if (!environment(RETRO_ENVIRONMENT_GET_LOG_INTERFACE, &log) || log.log == nullptr) return;
    log.log(RETRO_LOG_WARN, "[renda98] %s\n", formatted(tr("the state is not loaded: %s"), why.c_str()).c_str());
}

// Base and maximum size are the same because the picture never changes size; only the aspect
// varies, so core.aspect must be set before this is called.
retro_game_geometry geometry() { return {kScreenWidth, kScreenHeight, kScreenWidth, kScreenHeight, core.aspect}; }

// Called by the frontend; the key only goes into core.input here, and the game gets it at the next
// retro_run.
void on_key(bool down, unsigned keycode, uint32_t character, uint16_t /*modifiers*/) {
    core.input.key(down, keycode, character);
}

void describe_inputs() {
    static const retro_input_descriptor descriptors[] = {
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_B, N_("Space: switch the mode, fix the power, hammer")},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_A, N_("Return: go on, let the ball go")},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_START, N_("Return: go on, let the ball go")},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_SELECT, N_("ESC: stop at the retry prompt")},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_UP, N_("Cursor up: switch the mode")},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_DOWN, N_("Cursor down: switch the mode")},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_L, N_("Keypad 1: hammer in turn with keypad 2")},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_R, N_("Keypad 2: hammer in turn with keypad 1")},
        {0, 0, 0, 0, nullptr},
    };
    // Static, so that the array handed to the frontend outlives this call. Every call fills it
    // again from the untranslated texts, so no text is translated twice.
    static std::array<retro_input_descriptor, std::size(descriptors)> shown{};
    for (size_t i = 0; i < std::size(descriptors); ++i) {
        shown[i] = descriptors[i];
        // The last entry ends the list by its null description, which must stay null.
        if (shown[i].description != nullptr) shown[i].description = tr(shown[i].description);
    }
    environment(RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS, shown.data());
}

void start_game() {
    core.session.reset();
    core.session = std::make_unique<Session>(Session::Settings{});
    core.shutdown_asked = false;
    core.picture.forget();
    core.input = RetroInput();
}

// The picture of the page on show, converted where it changed; a frontend
// that can show the last picture again is spared an unchanged one.
void send_picture(const Page& page) {
    const bool changed = core.picture.show(page);
    core.cb.video(changed || !core.can_dupe ? core.picture.pixels() : nullptr, kScreenWidth, kScreenHeight,
                  kScreenWidth * sizeof(uint32_t));
}

}  // namespace
}  // namespace platform

using platform::core;

RENDA98_EXPORT unsigned retro_api_version() { return RETRO_API_VERSION; }

RENDA98_EXPORT void retro_set_environment(retro_environment_t environment) {
    core.cb.environment = environment;
    bool no_game = true;
    environment(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &no_game);
    platform::announce_options(environment, core.options);
}

RENDA98_EXPORT void retro_set_video_refresh(retro_video_refresh_t video) { core.cb.video = video; }
// The one-sample callback is not kept, as sound goes out in batches only.
RENDA98_EXPORT void retro_set_audio_sample(retro_audio_sample_t) {}
RENDA98_EXPORT void retro_set_audio_sample_batch(retro_audio_sample_batch_t batch) { core.cb.audio_batch = batch; }
RENDA98_EXPORT void retro_set_input_poll(retro_input_poll_t poll) { core.cb.input_poll = poll; }
RENDA98_EXPORT void retro_set_input_state(retro_input_state_t state) { core.cb.input_state = state; }

RENDA98_EXPORT void retro_init() {}
RENDA98_EXPORT void retro_deinit() { core.session.reset(); }

RENDA98_EXPORT void retro_get_system_info(retro_system_info* info) {
    *info = {"renda98", RENDA98_VERSION, "", false, false};
}

RENDA98_EXPORT void retro_get_system_av_info(retro_system_av_info* info) {
    // Read before geometry(), which takes the ratio from core.aspect.
    core.aspect = platform::asked_aspect();
    *info = {platform::geometry(), {platform::kFps, platform::kSampleRate}};
}

RENDA98_EXPORT void retro_set_controller_port_device(unsigned, unsigned) {}

RENDA98_EXPORT bool retro_load_game(const retro_game_info*) {
    core.session.reset();  // a load that fails leaves no game to run
    auto format = RETRO_PIXEL_FORMAT_XRGB8888;
    if (!platform::environment(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format)) return false;
    bool can_dupe = false;
    core.can_dupe = platform::environment(RETRO_ENVIRONMENT_GET_CAN_DUPE, &can_dupe) && can_dupe;
    // The answer is the frontend's word: RetroArch writes nothing into the
    // boolean it is handed.
    bool bitmasks = false;
    core.pad_bitmask = platform::environment(RETRO_ENVIRONMENT_GET_INPUT_BITMASKS, &bitmasks);
    retro_keyboard_callback keyboard{platform::on_key};
    platform::environment(RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK, &keyboard);
    platform::describe_inputs();
    platform::start_game();
    return true;
}

RENDA98_EXPORT bool retro_load_game_special(unsigned, const retro_game_info*, size_t) { return false; }
RENDA98_EXPORT void retro_unload_game() { core.session.reset(); }
RENDA98_EXPORT void retro_reset() {
    if (core.session) platform::start_game();
}

// A frontend may run the core with no game loaded (before the load, after an
// unload or a load that failed): nothing runs, nothing is sent. A callback
// the frontend never set is not called: without the input ones the pad is
// not read, without the video one no picture goes.
RENDA98_EXPORT void retro_run() {
    if (!core.session) {
        core.input.clear();
        return;
    }
    bool changed = false;
    if (platform::environment(RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE, &changed) && changed) {
        core.aspect = platform::asked_aspect();
        retro_game_geometry g = platform::geometry();
        platform::environment(RETRO_ENVIRONMENT_SET_GEOMETRY, &g);
    }
    if (core.cb.input_poll) core.cb.input_poll();
    if (core.cb.input_state && core.pad_bitmask) {
        const auto held =
            static_cast<uint16_t>(core.cb.input_state(0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_MASK));
        core.input.poll_pad([held](unsigned id) { return ((held >> id) & 1) != 0; });
    } else if (core.cb.input_state) {
        core.input.poll_pad([](unsigned id) { return core.cb.input_state(0, RETRO_DEVICE_JOYPAD, 0, id) != 0; });
    }
    platform::GameCore& game = core.session->core();
    for (const platform::KeyEvent& event : core.input.events()) game.input({game.at(), event});
    core.input.clear();
    game.step();
    if (game.ended() && !core.shutdown_asked) {
        core.shutdown_asked = true;
        platform::environment(RETRO_ENVIRONMENT_SHUTDOWN, nullptr);
    }
    if (core.cb.video) platform::send_picture(game.page());
    if (core.cb.audio_batch) core.cb.audio_batch(core.silence.data(), platform::kSamplesPerFrame);
}

// Save states: the key events of the run and the frame reached (see
// core/state_file.hpp), in a buffer of one size for the whole run, the
// rest of it zeros.
RENDA98_EXPORT size_t retro_serialize_size() { return platform::retro_state::kBytes; }
RENDA98_EXPORT bool retro_serialize(void* data, size_t size) {
    return core.session && platform::retro_state::save(core.session->core(), data, size);
}
RENDA98_EXPORT bool retro_unserialize(const void* data, size_t size) {
    return core.session && platform::retro_state::load(core.session->core(), data, size, platform::log_refusal);
}
RENDA98_EXPORT void retro_cheat_reset() {}
RENDA98_EXPORT void retro_cheat_set(unsigned, bool, const char*) {}
RENDA98_EXPORT unsigned retro_get_region() { return RETRO_REGION_NTSC; }
RENDA98_EXPORT void* retro_get_memory_data(unsigned) { return nullptr; }
RENDA98_EXPORT size_t retro_get_memory_size(unsigned) { return 0; }
