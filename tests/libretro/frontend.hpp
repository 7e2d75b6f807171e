// A small libretro frontend for tests: it loads a core as a shared library, answers
// its environment calls, hands it keyboard callbacks and a RetroPad, and
// reads the last picture it sent as a two-colour page when asked for it
// (the picture's pixels stay the core's until its next run, as frontends
// keep them to show again). One at a time: the API's callbacks are plain
// functions.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <libretro.h>
#include "machine/raster.hpp"

namespace test_frontend {

using platform::kScreenHeight;
using platform::kScreenWidth;
using platform::Page;

struct CoreFunctions;

// How the frontend starts the core: whether it loads the game at once, and
// which of its callbacks it hands over.
struct Start {
    bool load = true;          // load the game once the core is started
    bool pixel_format = true;  // take the core's XRGB8888 (refused, no load succeeds)
    bool video = true;         // set the video callback
    bool input = true;         // set the input poll and state callbacks
    // The core options interface the frontend has (RetroArch's is 2); -1:
    // it does not answer the question.
    int options_version = 2;
    unsigned language = RETRO_LANGUAGE_ENGLISH;
    bool bitmasks = true;  // the pad read whole (RETRO_DEVICE_ID_JOYPAD_MASK)
};

// An option as the core describes it through the core options interfaces.
struct CoreOption {
    std::string key;
    std::string desc;
    std::string desc_categorized;
    std::string category;
    std::vector<std::pair<std::string, std::string>> values;  // value, label
    std::string default_value;
};

// What the core told of its options: through which command, in English
// and in the frontend's language, and the categories.
struct CoreOptions {
    unsigned command = 0;  // RETRO_ENVIRONMENT_SET_CORE_OPTIONS_V2_INTL, ...; 0: none
    std::vector<CoreOption> english;
    std::vector<CoreOption> local;                        // empty when the core gave none
    std::map<std::string, std::string> categories;        // key: description, in English
    std::map<std::string, std::string> local_categories;  // the same in the frontend's language
};

class Frontend {
public:
    // Loads the core at `path` and starts it with no content; `options`
    // are the frontend's answers to the core's variables.
    Frontend(const std::string& path, std::map<std::string, std::string> options = {}, Start start = {});
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    // A key of the keyboard going down or up, or a character typed without
    // a key (RETROK_UNKNOWN), delivered at once as the frontend's event
    // loop does, between two frames.
    void key(bool down, unsigned keycode, uint32_t character = 0);
    // The RetroPad's button `id` as the next polls see it.
    void pad(unsigned id, bool held);
    // One retro_run.
    void run();
    // retro_load_game with no content, its answer in loaded(); retro_unload_game.
    void load();
    void unload();
    // retro_reset: the frontend's restart of the game loaded.
    void reset();

    // What the core told and sent.
    bool loaded() const { return loaded_; }
    bool no_game() const { return no_game_; }
    bool xrgb8888() const { return xrgb8888_; }
    const retro_system_info& system_info() const { return system_info_; }
    retro_system_av_info av_info() const;
    const std::vector<std::string>& variables() const { return variables_; }
    const CoreOptions& core_options() const { return core_options_; }
    // The input state calls of the last run.
    unsigned input_calls() const { return input_calls_; }
    // The pad buttons the core names, by RetroPad id.
    const std::map<unsigned, std::string>& pad_descriptions() const { return pad_descriptions_; }
    bool has_keyboard_callback() const { return keyboard_ != nullptr; }
    // The page of the last picture, and the problems with any picture sent
    // (a size, a pitch, or a colour not the game's in a picture read).
    const Page& page() const;
    const std::vector<std::string>& picture_faults() const;
    uint64_t runs() const { return runs_; }
    // Pictures sent, the repeats among them.
    uint64_t pictures() const { return pictures_; }
    // Pictures of NULL: the last one shown again.
    uint64_t repeats() const { return repeats_; }
    // The run after which the core asked to shut down; 0 while it has not.
    uint64_t shutdown_after() const { return shutdown_after_; }
    // How many times it asked.
    uint64_t shutdowns() const { return shutdowns_; }
    // Audio frames sent, and whether any was not silent.
    uint64_t audio_frames() const { return audio_frames_; }
    bool audio_heard() const { return audio_heard_; }
    // The geometry of the last SET_GEOMETRY, aspect 0 when none came.
    float geometry_aspect() const { return geometry_aspect_; }
    void change_option(const std::string& key, const std::string& value);
    // Save states, as RetroArch takes them: into a buffer of the size the
    // core names.
    size_t serialize_size() const;
    bool serialize(std::vector<uint8_t>& state) const;
    bool unserialize(const std::vector<uint8_t>& state);

private:
    static bool environment(unsigned command, void* data);
    static void video(const void* data, unsigned width, unsigned height, size_t pitch);
    static size_t audio_batch(const int16_t* data, size_t frames);
    static void input_poll() {}
    static int16_t input_state(unsigned port, unsigned device, unsigned index, unsigned id);

    void* library_ = nullptr;
    CoreFunctions* core_ = nullptr;
    std::map<std::string, std::string> options_;
    Start start_;
    bool options_changed_ = false;
    bool loaded_ = false;
    bool no_game_ = false;
    bool xrgb8888_ = false;
    retro_system_info system_info_{};
    std::vector<std::string> variables_;
    CoreOptions core_options_;
    unsigned input_calls_ = 0;
    std::map<unsigned, std::string> pad_descriptions_;
    retro_keyboard_event_t keyboard_ = nullptr;
    uint16_t pad_held_ = 0;
    // The last picture, read into page_ once asked for.
    mutable const uint32_t* unread_ = nullptr;
    uint64_t unread_run_ = 0;
    mutable Page page_;
    mutable std::vector<std::string> picture_faults_;
    void read_picture() const;
    uint64_t runs_ = 0;
    uint64_t pictures_ = 0;
    uint64_t repeats_ = 0;
    uint64_t shutdown_after_ = 0;
    uint64_t shutdowns_ = 0;
    uint64_t audio_frames_ = 0;
    bool audio_heard_ = false;
    float geometry_aspect_ = 0;
};

}  // namespace test_frontend
