// The keyboard as the game sees it: DOS's character buffer and the BIOS's
// map of keys held down, both fed by the same key events.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

inline constexpr int16_t kNoScan = -1;  // an event with no physical key
inline constexpr int16_t kNoChar = -1;  // a key that types no character

// The keyboard's 128 keys, scan codes 0x00-0x7F, eight to a group of the
// key map.
inline constexpr int16_t kScanCount = 128;
constexpr bool valid_scan(int16_t scan) { return scan >= 0 && scan < kScanCount; }

// One key going down or up. A down event of a key that types a character
// also puts the character into the buffer; a scan of kNoScan leaves the key
// map alone.
struct KeyEvent {
    enum class Kind : uint8_t { down, up, chr };
    Kind kind;
    int16_t scan;  // PC-98 scan code 0x00-0x7F, or kNoScan
    int16_t code;  // character 0-255, or kNoChar
};

class Keyboard {
public:
    static constexpr int kBufferSize = 16;
    static constexpr int kGroups = kScanCount / 8;

    void apply(const KeyEvent& event);
    // Releases every key (focus lost); the buffer is kept.
    void release_all();

    bool has_char() const { return count_ > 0; }
    int buffered() const { return count_; }
    // The oldest waiting character; 0 when none waits.
    int16_t take_char();
    uint8_t group(int g) const;
    bool is_down(int16_t scan) const;

private:
    void push_char(int16_t code);

    std::array<uint8_t, kBufferSize> buffer_{};
    int head_ = 0;
    int count_ = 0;
    std::array<uint8_t, kGroups> map_{};
};

}  // namespace platform
