// The page's names of host keys and pad buttons: a key by the browser's name
// (KeyboardEvent.code: KeyZ, Numpad1, Space) or by the window's (SDL's: Z,
// Keypad 1, Space), filled in as its USB HID usage; a button as pad:NAME by
// the window's names (a b x y back start leftshoulder ...), filled in as its
// number in the standard gamepad.
#include "hostkeys/input_names.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "hostkeys/host_keys.hpp"
#include "messages/messages.hpp"
#include "messages/printable.hpp"

namespace platform {

namespace {

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

struct Named {
    std::string_view name;
    std::string_view code;  // KeyboardEvent.code
};

// The window's names of keys whose browser name differs by more than a
// prefix (letters are KeyZ, digits Digit1, the keypad's Numpad1).
constexpr Named kWindowNames[] = {
    {"Return", "Enter"},
    {"Escape", "Escape"},
    {"Up", "ArrowUp"},
    {"Down", "ArrowDown"},
    {"Left", "ArrowLeft"},
    {"Right", "ArrowRight"},
    {"Left Shift", "ShiftLeft"},
    {"Right Shift", "ShiftRight"},
    {"Left Ctrl", "ControlLeft"},
    {"Right Ctrl", "ControlRight"},
    {"Left Alt", "AltLeft"},
    {"Right Alt", "AltRight"},
    {"Keypad Enter", "NumpadEnter"},
    {"Keypad +", "NumpadAdd"},
    {"Keypad -", "NumpadSubtract"},
    {"Keypad *", "NumpadMultiply"},
    {"Keypad /", "NumpadDivide"},
    {"Keypad .", "NumpadDecimal"},
    {"PageUp", "PageUp"},
    {"PageDown", "PageDown"},
    {"Insert", "Insert"},
    {"Delete", "Delete"},
    {"Home", "Home"},
    {"End", "End"},
    {"Tab", "Tab"},
    {"Backspace", "Backspace"},
    {"Space", "Space"},
};

// The browser's name of a key the window names `name`; `name` itself when
// it is none of the window's.
std::string browser_code(std::string_view name) {
    for (const Named& n : kWindowNames) {
        if (same_name(n.name, name)) return std::string(n.code);
    }
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        return std::string("Key") + static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0]))) return "Digit" + std::string(name);
    if (name.size() == 8 && same_name(name.substr(0, 7), "Keypad ") &&
        std::isdigit(static_cast<unsigned char>(name[7]))) {
        return "Numpad" + std::string(name.substr(7));
    }
    return std::string(name);
}

// The standard gamepad's buttons, by the window's names.
constexpr std::pair<std::string_view, int> kPadButtons[] = {
    {"a", 0},       {"b", 1},        {"x", 2},          {"y", 3},           {"leftshoulder", 4}, {"rightshoulder", 5},
    {"back", 8},    {"start", 9},    {"leftstick", 10}, {"rightstick", 11}, {"dpup", 12},        {"dpdown", 13},
    {"dpleft", 14}, {"dpright", 15}, {"guide", 16},
};

}  // namespace

std::string find_host_input(std::string_view name, HostInput& input) {
    if (name.starts_with(kPadPrefix)) {
        const std::string_view button = name.substr(kPadPrefix.size());
        for (const auto& [known, number] : kPadButtons) {
            if (same_name(known, button)) {
                input = {HostInput::Kind::pad_button, number};
                return {};
            }
        }
        return formatted(tr("unknown pad button '%s' (SDL's names: a b x y back start leftshoulder rightshoulder "
                            "dpup dpdown dpleft dpright ...)"),
                         shown_value(button).c_str());
    }
    const std::string code = browser_code(name);
    for (const HostKey& key : host_keys()) {
        if (!key.code.empty() && same_name(key.code, code)) {
            input = {HostInput::Kind::key, key.usage};
            return {};
        }
    }
    return formatted(tr("unknown host key '%s' (the browser's names: KeyZ, Digit1, Numpad1, Space, ShiftLeft ...; "
                        "or SDL's: Z, 1, Keypad 1, Left Shift ...)"),
                     shown_value(name).c_str());
}

}  // namespace platform
