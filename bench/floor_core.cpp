// The least a libretro core showing the game's picture can do: each
// retro_run fills a 640 x 400 XRGB8888 picture with one colour and sends it.
// The game's core is weighed against it (frame_bench.cpp).
#include <array>
#include <cstdint>

#include <libretro.h>

#define FLOOR_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

retro_environment_t environment = nullptr;
retro_video_refresh_t video = nullptr;
std::array<uint32_t, 640 * 400> picture{};

}  // namespace

FLOOR_EXPORT unsigned retro_api_version() { return RETRO_API_VERSION; }
FLOOR_EXPORT void retro_set_environment(retro_environment_t e) {
    environment = e;
    bool no_game = true;
    environment(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &no_game);
}
FLOOR_EXPORT void retro_set_video_refresh(retro_video_refresh_t v) { video = v; }
FLOOR_EXPORT void retro_set_audio_sample(retro_audio_sample_t) {}
FLOOR_EXPORT void retro_set_audio_sample_batch(retro_audio_sample_batch_t) {}
FLOOR_EXPORT void retro_set_input_poll(retro_input_poll_t) {}
FLOOR_EXPORT void retro_set_input_state(retro_input_state_t) {}
FLOOR_EXPORT void retro_init() {}
FLOOR_EXPORT void retro_deinit() {}
FLOOR_EXPORT void retro_get_system_info(retro_system_info* info) { *info = {"floor", "1", "", false, false}; }
FLOOR_EXPORT void retro_get_system_av_info(retro_system_av_info* info) {
    *info = {{640, 400, 640, 400, 1.6f}, {60.0, 48000.0}};
}
FLOOR_EXPORT bool retro_load_game(const retro_game_info*) {
    auto format = RETRO_PIXEL_FORMAT_XRGB8888;
    return environment(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format);
}
FLOOR_EXPORT void retro_unload_game() {}
// No state to save: nothing to write, nothing to read back.
FLOOR_EXPORT size_t retro_serialize_size() { return 0; }
FLOOR_EXPORT bool retro_serialize(void*, size_t) { return false; }
FLOOR_EXPORT bool retro_unserialize(const void*, size_t) { return false; }
FLOOR_EXPORT void retro_run() {
    picture.fill(0x00EEEEEE);
    video(picture.data(), 640, 400, 640 * sizeof(uint32_t));
}
