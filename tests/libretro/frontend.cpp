/*
 * Loads a libretro core from a shared library at run time and plays the host's side of the API for
 * it. The constructor finds the core's entry points, hands over the static callbacks and may load
 * the game; during run() the core calls back for input and with its picture and sound. The
 * callbacks reach the one live instance through `active` and record there what the core sent. A
 * picture is kept as a bare pointer and decoded only when page() or picture_faults() asks, so ask
 * before the next run().
 */
#include "frontend.hpp"

#include <stdexcept>

#include "backends/libretro/frame_pixels.hpp"
#include "shared_library.hpp"

namespace test_frontend {

struct CoreFunctions {
    void (*set_environment)(retro_environment_t);
    void (*set_video_refresh)(retro_video_refresh_t);
    void (*set_audio_sample)(retro_audio_sample_t);
    void (*set_audio_sample_batch)(retro_audio_sample_batch_t);
    void (*set_input_poll)(retro_input_poll_t);
    void (*set_input_state)(retro_input_state_t);
    void (*init)();
    void (*deinit)();
    unsigned (*api_version)();
    void (*get_system_info)(retro_system_info*);
    void (*get_system_av_info)(retro_system_av_info*);
    void (*run)();
    bool (*load_game)(const retro_game_info*);
    void (*unload_game)();
    void (*reset)();
    size_t (*serialize_size)();
    bool (*serialize)(void*, size_t);
    bool (*unserialize)(const void*, size_t);
};

namespace {

// The API's callbacks carry no user pointer, so the static ones find their instance here. It must
// be set whenever the core may call back, from set_environment to deinit.
Frontend* active = nullptr;

// Building a std::string from null is undefined, and the core may leave fields null.
std::string text(const char* s) { return s != nullptr ? s : ""; }

// One body for the definitions of both interfaces; those without a category_key skip the category
// fields at compile time.
template <class Definition>
CoreOption option_of(const Definition& d) {
    CoreOption o{text(d.key), text(d.desc), {}, {}, {}, text(d.default_value)};
    if constexpr (requires { d.category_key; }) {
        o.desc_categorized = text(d.desc_categorized);
        o.category = text(d.category_key);
    }
    for (const retro_core_option_value& v : d.values) {
        // The array has a fixed size; a null value ends the part in use.
        if (v.value == nullptr) break;
        o.values.emplace_back(v.value, text(v.label));
    }
    return o;
}

// A list of definitions ended by one of no key.
template <class Definition>
std::vector<CoreOption> options_of(const Definition* d) {
    std::vector<CoreOption> options;
    // A null list gives no options, which is how a missing translation comes out empty.
    for (; d != nullptr && d->key != nullptr; ++d) options.push_back(option_of(*d));
    return options;
}

// Ended by a null key, as the options are; of two entries with one key the later description
// stays.
std::map<std::string, std::string> categories_of(const retro_core_option_v2_category* c) {
    std::map<std::string, std::string> categories;
    for (; c != nullptr && c->key != nullptr; ++c) categories[c->key] = text(c->desc);
    return categories;
}

// F is deduced from the member passed in, so the symbol is cast to that member's own type.
template <class F>
void resolve(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(library_symbol(library, name));
    if (function == nullptr) throw std::runtime_error(std::string("the core has no ") + name);
}

}  // namespace

Frontend::Frontend(const std::string& path, std::map<std::string, std::string> options, Start start)
    : core_(new CoreFunctions{}), options_(std::move(options)), start_(start) {
    if (active != nullptr) throw std::logic_error("one test frontend at a time");
    std::string error;
    library_ = open_library(path, error);
    if (library_ == nullptr) throw std::runtime_error(error);
    // Set before the first callback is handed over, since environment() dereferences it.
    active = this;
    CoreFunctions& c = *core_;
    resolve(library_, "retro_set_environment", c.set_environment);
    resolve(library_, "retro_set_video_refresh", c.set_video_refresh);
    resolve(library_, "retro_set_audio_sample", c.set_audio_sample);
    resolve(library_, "retro_set_audio_sample_batch", c.set_audio_sample_batch);
    resolve(library_, "retro_set_input_poll", c.set_input_poll);
    resolve(library_, "retro_set_input_state", c.set_input_state);
    resolve(library_, "retro_init", c.init);
    resolve(library_, "retro_deinit", c.deinit);
    resolve(library_, "retro_api_version", c.api_version);
    resolve(library_, "retro_get_system_info", c.get_system_info);
    resolve(library_, "retro_get_system_av_info", c.get_system_av_info);
    resolve(library_, "retro_run", c.run);
    resolve(library_, "retro_load_game", c.load_game);
    resolve(library_, "retro_unload_game", c.unload_game);
    resolve(library_, "retro_reset", c.reset);
    resolve(library_, "retro_serialize_size", c.serialize_size);
    resolve(library_, "retro_serialize", c.serialize);
    resolve(library_, "retro_unserialize", c.unserialize);
    // Asked before anything else is called in the core, as the other signatures hold only for this
    // version.
    if (c.api_version() != RETRO_API_VERSION) throw std::runtime_error("the core is not of libretro API version 1");
    // The order RetroArch calls them in.
    c.set_environment(environment);
    c.init();
    c.get_system_info(&system_info_);
    if (start_.video) c.set_video_refresh(video);
    // No callback for single samples: the core has to send its sound in batches.
    c.set_audio_sample(nullptr);
    c.set_audio_sample_batch(audio_batch);
    if (start_.input) {
        c.set_input_poll(input_poll);
        c.set_input_state(input_state);
    }
    // Last, so that the core has every callback it will get by the time the game loads.
    if (start_.load) load();
}

// The core is called only while its library is still open; after close_library the pointers in
// core_ lead nowhere and are just freed.
Frontend::~Frontend() {
    if (loaded_) core_->unload_game();
    core_->deinit();
    close_library(library_);
    delete core_;
    active = nullptr;
}

retro_system_av_info Frontend::av_info() const {
    retro_system_av_info info{};
    core_->get_system_av_info(&info);
    return info;
}

// Dropped when the core has set no keyboard callback; the modifiers are always given as 0.
void Frontend::key(bool down, unsigned keycode, uint32_t character) {
    if (keyboard_ != nullptr) keyboard_(down, keycode, character, 0);
}

// One bit a button, so id 3 is 0x0008; ids are to be below 16. The button stays held over the runs
// until it is let go here.
void Frontend::pad(unsigned id, bool held) {
    const auto bit = static_cast<uint16_t>(1u << id);
    pad_held_ = held ? pad_held_ | bit : pad_held_ & ~bit;
}

void Frontend::run() {
    // Counted before the call, so callbacks see the number of the run they belong to, the first
    // being 1.
    ++runs_;
    input_calls_ = 0;
    core_->run();
}

void Frontend::load() { loaded_ = core_->load_game(nullptr); }

void Frontend::unload() {
    core_->unload_game();
    loaded_ = false;
}

void Frontend::reset() { core_->reset(); }

// The core learns of it only when it next asks for GET_VARIABLE_UPDATE. Setting the same value
// again raises the flag too.
void Frontend::change_option(const std::string& key, const std::string& value) {
    options_[key] = value;
    options_changed_ = true;
}

// The answer tells the core whether the command was taken; any command not listed is refused.
bool Frontend::environment(unsigned command, void* data) {
    Frontend& f = *active;
    switch (command) {
        case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME: f.no_game_ = *static_cast<const bool*>(data); return true;
        case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
            // Notes what the core asked for even when `start_` has the format refused.
            f.xrgb8888_ = *static_cast<const retro_pixel_format*>(data) == RETRO_PIXEL_FORMAT_XRGB8888;
            return f.xrgb8888_ && f.start_.pixel_format;
        case RETRO_ENVIRONMENT_GET_CAN_DUPE: *static_cast<bool*>(data) = true; return true;
        case RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK:
            f.keyboard_ = static_cast<const retro_keyboard_callback*>(data)->callback;
            return true;
        case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS:
            // A null description ends the list. Only the first port's pad is kept.
            for (auto* d = static_cast<const retro_input_descriptor*>(data); d->description != nullptr; ++d) {
                if (d->port == 0 && d->device == RETRO_DEVICE_JOYPAD) f.pad_descriptions_[d->id] = d->description;
            }
            return true;
        case RETRO_ENVIRONMENT_SET_VARIABLES:
            for (auto* v = static_cast<const retro_variable*>(data); v->key != nullptr; ++v) {
                f.variables_.push_back(std::string(v->key) + "=" + v->value);
            }
            f.core_options_.command = command;
            return true;
        case RETRO_ENVIRONMENT_GET_CORE_OPTIONS_VERSION:
            // Refused with `data` untouched, as by a frontend that does not know the command.
            if (f.start_.options_version < 0) return false;
            *static_cast<unsigned*>(data) = static_cast<unsigned>(f.start_.options_version);
            return true;
        case RETRO_ENVIRONMENT_GET_LANGUAGE: *static_cast<unsigned*>(data) = f.start_.language; return true;
        case RETRO_ENVIRONMENT_SET_CORE_OPTIONS_V2_INTL: {
            // A frontend of a lower version refuses, which leaves the core to try an older
            // interface.
            if (f.start_.options_version < 2) return false;
            const auto* intl = static_cast<const retro_core_options_v2_intl*>(data);
            f.core_options_ = {command, options_of(intl->us->definitions), {}, categories_of(intl->us->categories), {}};
            if (intl->local != nullptr) {
                f.core_options_.local = options_of(intl->local->definitions);
                f.core_options_.local_categories = categories_of(intl->local->categories);
            }
            return true;  // categories shown
        }
        case RETRO_ENVIRONMENT_SET_CORE_OPTIONS_INTL: {
            if (f.start_.options_version < 1) return false;
            const auto* intl = static_cast<const retro_core_options_intl*>(data);
            // This interface has no categories, and a null `local` becomes an empty list.
            f.core_options_ = {command, options_of(intl->us), options_of(intl->local), {}, {}};
            return true;
        }
        // As RetroArch answers: true, and nothing written.
        case RETRO_ENVIRONMENT_GET_INPUT_BITMASKS: return f.start_.bitmasks;
        case RETRO_ENVIRONMENT_GET_VARIABLE: {
            auto* v = static_cast<retro_variable*>(data);
            const auto it = f.options_.find(v->key);
            if (it == f.options_.end()) return false;
            // The pointer leads into `options_`, so it holds only until change_option() sets this
            // key again.
            v->value = it->second.c_str();
            return true;
        }
        case RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE:
            *static_cast<bool*>(data) = f.options_changed_;
            // Each change is reported once; left set, the flag would tell the core of a change at
            // every query.
            f.options_changed_ = false;
            return true;
        case RETRO_ENVIRONMENT_SET_GEOMETRY:
            f.geometry_aspect_ = static_cast<const retro_game_geometry*>(data)->aspect_ratio;
            return true;
        case RETRO_ENVIRONMENT_SHUTDOWN:
            ++f.shutdowns_;
            // Keeps the run of the first request; later ones only add to the count.
            if (f.shutdown_after_ == 0) f.shutdown_after_ = f.runs_;
            return true;
        default: return false;
    }
}

// A picture of NULL shows the last one again.
void Frontend::video(const void* data, unsigned width, unsigned height, size_t pitch) {
    Frontend& f = *active;
    ++f.pictures_;
    // `unread_` is left alone, so a picture not yet decoded can still be read after its repeats.
    if (data == nullptr) {
        ++f.repeats_;
        return;
    }
    // The pitch is in bytes: 640 pixels of 4 bytes make 2560. A picture of another shape is noted
    // and not decoded, and the page stays the earlier one.
    if (width != kScreenWidth || height != kScreenHeight || pitch != kScreenWidth * 4) {
        f.picture_faults_.push_back("run " + std::to_string(f.runs_) + ": a picture of " + std::to_string(width) + "x" +
                                    std::to_string(height) + ", pitch " + std::to_string(pitch));
        return;
    }
    f.unread_ = static_cast<const uint32_t*>(data);
    f.unread_run_ = f.runs_;
}

// The same object is returned each time and overwritten by later pictures; copy it to compare
// runs.
const Page& Frontend::page() const {
    read_picture();
    return page_;
}

// Wrong colours are found only by decoding, so the pending picture is read first.
const std::vector<std::string>& Frontend::picture_faults() const {
    read_picture();
    return picture_faults_;
}

void Frontend::read_picture() const {
    if (unread_ == nullptr) return;
    const uint32_t* pixels = unread_;
    // Read once: a picture of NULL after it shows it again.
    unread_ = nullptr;
    // The loop below only sets bits, so ink of the previous picture would remain without this.
    page_.clear();
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const uint32_t p = pixels[y * kScreenWidth + x];
            if (p == platform::kXrgbInk) {
                // Eight pixels a byte, the leftmost in the top bit: x = 10 is byte 1, 0x80 >> 2 =
                // 0x20.
                page_.row(y)[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            } else if (p != platform::kXrgbBackground && picture_faults_.size() < 10) {
                // Such a pixel stays background in the page. The limit of 10 counts all faults
                // noted so far, so one bad picture cannot flood the list.
                picture_faults_.push_back("run " + std::to_string(unread_run_) + ": a pixel of colour " +
                                          std::to_string(p) + " at " + std::to_string(x) + "," + std::to_string(y));
            }
        }
    }
}

// A frame is a left and a right sample, hence twice as many values as frames. All are reported as
// taken.
size_t Frontend::audio_batch(const int16_t* data, size_t frames) {
    Frontend& f = *active;
    f.audio_frames_ += frames;
    for (size_t i = 0; i < frames * 2; ++i) f.audio_heard_ = f.audio_heard_ || data[i] != 0;
    return frames;
}

// Every call is counted, even one for another port or device, so tests can tell one whole read
// from button-by-button ones.
int16_t Frontend::input_state(unsigned port, unsigned device, unsigned /*index*/, unsigned id) {
    Frontend& f = *active;
    ++f.input_calls_;
    if (port != 0 || device != RETRO_DEVICE_JOYPAD) return 0;
    // All buttons at once: 0 and 3 held give 0x0009. Button 15 makes the number negative, with the
    // same bits.
    if (id == RETRO_DEVICE_ID_JOYPAD_MASK) return f.start_.bitmasks ? static_cast<int16_t>(f.pad_held_) : 0;
    if (id >= 16) return 0;
    return (f.pad_held_ >> id) & 1;
}

size_t Frontend::serialize_size() const { return core_->serialize_size(); }

bool Frontend::serialize(std::vector<uint8_t>& state) const {
    // Sized anew by the core at each save; bytes it does not write are zero, so states compare
    // equal byte for byte.
    state.assign(core_->serialize_size(), 0);
    return core_->serialize(state.data(), state.size());
}

// The vector's own size is passed on, so a state cut short reaches the core as short as it is.
bool Frontend::unserialize(const std::vector<uint8_t>& state) { return core_->unserialize(state.data(), state.size()); }

}  // namespace test_frontend
