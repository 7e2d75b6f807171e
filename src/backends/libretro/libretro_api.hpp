// The libretro API, version 1, as far as this core and its test frontend use
// it: the frontend's callbacks, the environment commands, the structures they
// pass and the input codes, with the values the API publishes.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// The number a core returns from retro_api_version, by which a frontend tells whether the two
// share a binary interface; it is not the core's own release.
inline constexpr unsigned RETRO_API_VERSION = 1;

// Input devices and the RetroPad's buttons (B is the south face button, A
// the east one).
inline constexpr unsigned RETRO_DEVICE_NONE = 0;
inline constexpr unsigned RETRO_DEVICE_JOYPAD = 1;
inline constexpr unsigned RETRO_DEVICE_KEYBOARD = 3;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_B = 0;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_Y = 1;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_SELECT = 2;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_START = 3;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_UP = 4;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_DOWN = 5;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_LEFT = 6;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_RIGHT = 7;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_A = 8;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_X = 9;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_L = 10;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_R = 11;

// Environment commands.
inline constexpr unsigned RETRO_ENVIRONMENT_GET_CAN_DUPE = 3;
inline constexpr unsigned RETRO_ENVIRONMENT_SHUTDOWN = 7;
// Data points to a retro_pixel_format. Until a core sets one, its frames are read as 0RGB1555, so
// 32-bit pixels sent without this come out garbled.
inline constexpr unsigned RETRO_ENVIRONMENT_SET_PIXEL_FORMAT = 10;
inline constexpr unsigned RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS = 11;
inline constexpr unsigned RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK = 12;
// The core fills in the key of a retro_variable and the frontend its value, null when it has none
// for that key.
inline constexpr unsigned RETRO_ENVIRONMENT_GET_VARIABLE = 15;
inline constexpr unsigned RETRO_ENVIRONMENT_SET_VARIABLES = 16;
// Fills a bool that is true when an option has changed since the core last read one, so a core can
// ask once a frame and reread only then.
inline constexpr unsigned RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE = 17;
inline constexpr unsigned RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME = 18;
inline constexpr unsigned RETRO_ENVIRONMENT_GET_LOG_INTERFACE = 27;
inline constexpr unsigned RETRO_ENVIRONMENT_SET_GEOMETRY = 37;

enum retro_pixel_format {
    RETRO_PIXEL_FORMAT_0RGB1555 = 0,
    // A 32-bit word in the machine's own byte order, blue in its lowest byte; the top byte is
    // ignored.
    RETRO_PIXEL_FORMAT_XRGB8888 = 1,
    RETRO_PIXEL_FORMAT_RGB565 = 2
};

inline constexpr unsigned RETRO_REGION_NTSC = 0;

// Keyboard keys (enum retro_key): the printable ASCII keys and Backspace,
// Tab, Return, Pause, ESC and Delete carry their character as their code.
inline constexpr unsigned RETROK_UNKNOWN = 0;
inline constexpr unsigned RETROK_BACKSPACE = 8;
inline constexpr unsigned RETROK_TAB = 9;
inline constexpr unsigned RETROK_RETURN = 13;
inline constexpr unsigned RETROK_PAUSE = 19;
inline constexpr unsigned RETROK_ESCAPE = 27;
inline constexpr unsigned RETROK_SPACE = 32;
inline constexpr unsigned RETROK_QUOTE = 39;
inline constexpr unsigned RETROK_COMMA = 44;
inline constexpr unsigned RETROK_MINUS = 45;
inline constexpr unsigned RETROK_PERIOD = 46;
inline constexpr unsigned RETROK_SLASH = 47;
inline constexpr unsigned RETROK_0 = 48;
inline constexpr unsigned RETROK_1 = 49;
// The digits from 1 run without a gap, so 5 is 49 + 4 = 53; 0 lies below 1 although a keyboard has
// it after 9.
inline constexpr unsigned RETROK_9 = 57;
inline constexpr unsigned RETROK_SEMICOLON = 59;
inline constexpr unsigned RETROK_EQUALS = 61;
inline constexpr unsigned RETROK_LEFTBRACKET = 91;
inline constexpr unsigned RETROK_BACKSLASH = 92;
inline constexpr unsigned RETROK_RIGHTBRACKET = 93;
inline constexpr unsigned RETROK_BACKQUOTE = 96;
inline constexpr unsigned RETROK_a = 97;
inline constexpr unsigned RETROK_z = 122;
inline constexpr unsigned RETROK_DELETE = 127;
// The keypad starts above the character codes, which tells its 1 (257) from the main row's 1 (49).
inline constexpr unsigned RETROK_KP0 = 256;
inline constexpr unsigned RETROK_KP1 = 257;
inline constexpr unsigned RETROK_KP2 = 258;
inline constexpr unsigned RETROK_KP9 = 265;
inline constexpr unsigned RETROK_KP_PERIOD = 266;
inline constexpr unsigned RETROK_KP_DIVIDE = 267;
inline constexpr unsigned RETROK_KP_MULTIPLY = 268;
inline constexpr unsigned RETROK_KP_MINUS = 269;
inline constexpr unsigned RETROK_KP_PLUS = 270;
inline constexpr unsigned RETROK_KP_ENTER = 271;
inline constexpr unsigned RETROK_KP_EQUALS = 272;
inline constexpr unsigned RETROK_UP = 273;
inline constexpr unsigned RETROK_DOWN = 274;
inline constexpr unsigned RETROK_RIGHT = 275;
inline constexpr unsigned RETROK_LEFT = 276;
inline constexpr unsigned RETROK_INSERT = 277;
inline constexpr unsigned RETROK_HOME = 278;
inline constexpr unsigned RETROK_END = 279;
inline constexpr unsigned RETROK_PAGEUP = 280;
inline constexpr unsigned RETROK_PAGEDOWN = 281;
inline constexpr unsigned RETROK_F1 = 282;
// F1 to F10 run without a gap: F5 is 282 + 4 = 286.
inline constexpr unsigned RETROK_F10 = 291;
inline constexpr unsigned RETROK_CAPSLOCK = 301;
inline constexpr unsigned RETROK_RSHIFT = 303;
inline constexpr unsigned RETROK_LSHIFT = 304;
inline constexpr unsigned RETROK_RCTRL = 305;
inline constexpr unsigned RETROK_LCTRL = 306;
inline constexpr unsigned RETROK_RALT = 307;
inline constexpr unsigned RETROK_LALT = 308;
inline constexpr unsigned RETROK_PRINT = 316;
// One past the highest key code: it sizes a table indexed by code, and an index must stay below
// it.
inline constexpr unsigned RETROK_LAST = 324;

// The base size is the usual picture and the max size bounds what a frame may grow to. An
// aspect_ratio of 0 or less means base_width / base_height: 640 x 400 gives 1.6, square pixels.
struct retro_game_geometry {
    unsigned base_width;
    unsigned base_height;
    unsigned max_width;
    unsigned max_height;
    float aspect_ratio;
};

// Together these set the sound due in a frame: 48000 Hz at 60 fps is 800 stereo frames.
struct retro_system_timing {
    double fps;
    double sample_rate;
};

struct retro_system_av_info {
    retro_game_geometry geometry;
    retro_system_timing timing;
};

// The strings stay the core's and must outlive the call that hands them over. Extensions are
// separated by "|"; with need_fullpath the core opens the path itself and gets no data.
struct retro_system_info {
    const char* library_name;
    const char* library_version;
    const char* valid_extensions;
    bool need_fullpath;
    bool block_extract;
};

struct retro_game_info {
    const char* path;
    const void* data;
    size_t size;
    const char* meta;
};

struct retro_variable {
    const char* key;
    const char* value;
};

// Passed as an array, which ends at the entry whose description is null.
struct retro_input_descriptor {
    unsigned port;
    unsigned device;
    unsigned index;
    unsigned id;
    const char* description;
};

// The character is UTF-32, 0 when the event types none; a character without a key comes with
// RETROK_UNKNOWN.
typedef void (*retro_keyboard_event_t)(bool down, unsigned keycode, uint32_t character, uint16_t key_modifiers);
struct retro_keyboard_callback {
    retro_keyboard_event_t callback;
};

// What data points to depends on cmd, so a wrong pairing compiles and corrupts memory. False means
// the frontend does not know or refuses the command.
typedef bool (*retro_environment_t)(unsigned cmd, void* data);
// The pitch is the bytes from one row to the next, which may exceed width times the pixel size.
// Null data repeats the last frame, where GET_CAN_DUPE allows it.
typedef void (*retro_video_refresh_t)(const void* data, unsigned width, unsigned height, size_t pitch);
typedef void (*retro_audio_sample_t)(int16_t left, int16_t right);
// A frame is a left and a right sample, so data holds 2 * frames values.
typedef size_t (*retro_audio_sample_batch_t)(const int16_t* data, size_t frames);
typedef void (*retro_input_poll_t)();
typedef int16_t (*retro_input_state_t)(unsigned port, unsigned device, unsigned index, unsigned id);

// The frontend's log.
enum retro_log_level { RETRO_LOG_DEBUG = 0, RETRO_LOG_INFO, RETRO_LOG_WARN, RETRO_LOG_ERROR };
typedef void (*retro_log_printf_t)(enum retro_log_level level, const char* format, ...);
struct retro_log_callback {
    retro_log_printf_t log;
};

}  // extern "C"
