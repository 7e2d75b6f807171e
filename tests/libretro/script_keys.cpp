/*
 * Turns one scripted key event into at most one call to the frontend's keyboard: a character event
 * goes out under no particular key, a key event is looked up by its scan code, and an event that
 * can't be delivered comes back as a message with nothing sent.
 */
#include "script_keys.hpp"

namespace test_frontend {

namespace {

// The keys the key scripts play, as the frontend's keyboard has them, with
// the character each types.
struct ScriptKey {
    int16_t scan;
    unsigned keycode;
    int16_t code;
};
constexpr ScriptKey kScriptKeys[] = {
    {0x34, RETROK_SPACE, 32}, {0x1C, RETROK_RETURN, 13}, {0x4A, RETROK_KP1, '1'},   {0x4B, RETROK_KP2, '2'},
    {0x3A, RETROK_UP, 11},    {0x3D, RETROK_DOWN, 10},   {0x00, RETROK_ESCAPE, 27},
};

}  // namespace

std::string deliver(Frontend& frontend, const platform::ScriptedEvent& e) {
    using Kind = platform::KeyEvent::Kind;
    if (e.at.poll != 0) return "a keyboard callback comes between frames, never at a poll within one";
    if (e.event.kind == Kind::chr) {
        frontend.key(true, RETROK_UNKNOWN, static_cast<uint32_t>(e.event.code));
        return {};
    }
    for (const ScriptKey& k : kScriptKeys) {
        if (k.scan != e.event.scan) continue;
        // Only a press has its character compared: scan code 0x34 going down with code 13 is
        // refused, while its release passes whatever the code.
        if (e.event.kind == Kind::down && e.event.code != k.code) return "a key typing another character";
        frontend.key(e.event.kind == Kind::down, k.keycode);
        return {};
    }
    return "the script plays the key of scan code " + std::to_string(e.event.scan) + ", which has no key here";
}

}  // namespace test_frontend
