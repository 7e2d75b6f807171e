// Gamepads without a window: SDL's virtual joystick plugged in, pressed and
// pulled out, its events taken in as the window takes them.
#include "backends/window/gamepad.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "e2e/virtual_pad_desc.hpp"
#include "hostkeys/input_names.hpp"
#include "machine/key_input.hpp"
#include "machine/keys.hpp"

namespace platform {
namespace {

class VirtualPad : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        std::string error;
        pads_ = Gamepads::start(error);
        ASSERT_TRUE(pads_) << error;
    }
    void TearDown() override {
        if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
        pads_.reset();
        SDL_Quit();
    }

    void plug() {
        const SDL_VirtualJoystickDesc desc = virtual_pad_desc("test pad");
        device_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(device_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    }
    void unplug() {
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        ASSERT_EQ(SDL_JoystickDetachVirtual(device_), 0) << SDL_GetError();
    }
    void set(SDL_GameControllerButton button, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED), 0);
    }
    // One poll of the window: SDL pumps once, every event is taken in.
    void poll(const InputMap& map) {
        KeyInput input(keyboard_, Stamp{}, nullptr);
        SDL_Event event;
        while (SDL_PollEvent(&event)) pads_->take(event, map, holders_, input);
    }
    // A host key's press or release, as the window takes it in.
    void host_key(const InputMap& map, SDL_Scancode scancode, bool down) {
        KeyInput input(keyboard_, Stamp{}, nullptr);
        SDL_KeyboardEvent key{};
        key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        key.keysym.scancode = scancode;
        key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        holders_.apply(map.key_event(key), input);
    }

    Keyboard keyboard_;
    KeyHolders holders_;
    std::unique_ptr<Gamepads> pads_;
    SDL_Joystick* joystick_ = nullptr;
    int device_ = -1;
};

TEST_F(VirtualPad, ButtonsPlayTheirKeysFromTheFirstPollAndArePulledOutWithThePad) {
    HostInput x;
    ASSERT_EQ(find_host_input("pad:x", x), "");
    const InputMap map({{x, {0x34, 32}}});  // X as a second Space
    plug();
    poll(map);  // the pad is opened

    set(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    poll(map);
    EXPECT_EQ(keyboard_.group(kGroup9), kG9Keypad1);
    set(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    set(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    poll(map);
    EXPECT_EQ(keyboard_.group(kGroup9), kG9Keypad2);
    set(SDL_CONTROLLER_BUTTON_X, true);
    poll(map);
    EXPECT_EQ(keyboard_.group(kGroup6), kG6Space);
    // Held while pulled out: let go.
    unplug();
    poll(map);
    EXPECT_EQ(keyboard_.group(kGroup9), 0);
    EXPECT_EQ(keyboard_.group(kGroup6), 0);
    ASSERT_EQ(keyboard_.buffered(), 3);
    EXPECT_EQ(keyboard_.take_char(), '1');
    EXPECT_EQ(keyboard_.take_char(), '2');
    EXPECT_EQ(keyboard_.take_char(), ' ');

    // Plugged in again: a pad like any other.
    plug();
    poll(map);
    set(SDL_CONTROLLER_BUTTON_BACK, true);
    poll(map);
    EXPECT_EQ(keyboard_.take_char(), kCharEsc);
}

// Buttons held as the window loses the keyboard count as up: their later
// releases play nothing, and a fresh press plays again.
TEST_F(VirtualPad, ForgottenButtonsReleaseNothing) {
    const InputMap map({});
    plug();
    poll(map);
    set(SDL_CONTROLLER_BUTTON_A, true);
    poll(map);
    ASSERT_EQ(keyboard_.group(kGroup6), kG6Space);
    keyboard_.release_all();
    pads_->forget_held();
    keyboard_.apply({KeyEvent::Kind::down, 0x34, kNoChar});  // Space held on the keyboard
    set(SDL_CONTROLLER_BUTTON_A, false);
    poll(map);
    EXPECT_EQ(keyboard_.group(kGroup6), kG6Space) << "the pad's release let go of the keyboard's Space";
    keyboard_.release_all();
    set(SDL_CONTROLLER_BUTTON_A, true);
    poll(map);
    EXPECT_EQ(keyboard_.group(kGroup6), kG6Space);
}

// A PC-98 key held by two inputs at once stays down until both let go,
// whichever lets go first: the keyboard's Space and the pad's south button,
// the pad's east button and Start (both Return), two host keys mapped to
// keypad 1, a host key and a pad button mapped to the same key.
TEST_F(VirtualPad, AKeyHeldByTwoInputsIsUpOnlyWhenBothLetGo) {
    HostInput z, x, pad_y;
    ASSERT_EQ(find_host_input("Z", z), "");
    ASSERT_EQ(find_host_input("X", x), "");
    ASSERT_EQ(find_host_input("pad:y", pad_y), "");
    const InputMap map({{z, {0x4A, '1'}}, {x, {0x4A, '1'}}, {pad_y, {0x4A, '1'}}});
    plug();
    poll(map);
    struct Input {
        SDL_Scancode key;                 // a host key, or
        SDL_GameControllerButton button;  // a pad button
    };
    constexpr auto kNoKey = SDL_SCANCODE_UNKNOWN;
    constexpr auto kNoButton = SDL_CONTROLLER_BUTTON_INVALID;
    struct Case {
        const char* what;
        Input first, second;
        int group;
        uint8_t bit;
    };
    const Case cases[] = {
        {"Space and south", {SDL_SCANCODE_SPACE, kNoButton}, {kNoKey, SDL_CONTROLLER_BUTTON_A}, kGroup6, kG6Space},
        {"east and Start",
         {kNoKey, SDL_CONTROLLER_BUTTON_B},
         {kNoKey, SDL_CONTROLLER_BUTTON_START},
         kGroup3,
         kG3Return},
        {"Return and Start",
         {SDL_SCANCODE_RETURN, kNoButton},
         {kNoKey, SDL_CONTROLLER_BUTTON_START},
         kGroup3,
         kG3Return},
        {"Z and X on keypad 1", {SDL_SCANCODE_Z, kNoButton}, {SDL_SCANCODE_X, kNoButton}, kGroup9, kG9Keypad1},
        {"Z and pad:y on keypad 1",
         {SDL_SCANCODE_Z, kNoButton},
         {kNoKey, SDL_CONTROLLER_BUTTON_Y},
         kGroup9,
         kG9Keypad1},
    };
    const auto work = [&](const Input& in, bool down) {
        if (in.key != kNoKey) {
            host_key(map, in.key, down);
        } else {
            set(in.button, down);
            poll(map);
        }
    };
    for (const Case& c : cases) {
        for (bool first_lets_go_first : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (first_lets_go_first ? ", first let go first" : ", second first"));
            work(c.first, true);
            work(c.second, true);
            ASSERT_EQ(keyboard_.group(c.group) & c.bit, c.bit);
            work(first_lets_go_first ? c.first : c.second, false);
            EXPECT_EQ(keyboard_.group(c.group) & c.bit, c.bit) << "let go while the other still holds it";
            work(first_lets_go_first ? c.second : c.first, false);
            EXPECT_EQ(keyboard_.group(c.group) & c.bit, 0) << "still down when both let go";
            while (keyboard_.has_char()) keyboard_.take_char();
        }
    }
}

}  // namespace
}  // namespace platform
