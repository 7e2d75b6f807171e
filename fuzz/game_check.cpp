/*
 * Turns arbitrary bytes into key events whose stamps never go back, sets the number of frames from
 * the last of them, and runs the whole game on both under the invariant watcher. The frame count
 * has to be taken before the events are moved into the key source.
 */
#include "game_check.hpp"

#include <algorithm>

#include "invariants.hpp"

namespace fuzzcheck {

namespace {
constexpr size_t kMaxEvents = 4096;
constexpr uint64_t kMaxFrames = 1200;
constexpr uint64_t kFramesAfterLast = 8;
}  // namespace

std::vector<platform::ScriptedEvent> decode_events(std::string_view bytes) {
    using platform::KeyEvent;
    const std::vector<platform::KeyName>& keys = platform::key_names();
    std::vector<platform::ScriptedEvent> events;
    platform::Stamp at;
    for (size_t i = 0; i + 3 <= bytes.size() && events.size() < kMaxEvents; i += 3) {
        const auto b0 = static_cast<uint8_t>(bytes[i]);
        const auto b1 = static_cast<uint8_t>(bytes[i + 1]);
        const auto b2 = static_cast<uint8_t>(bytes[i + 2]);
        // The max matters when the frame stays the same and the poll is lower: after 5.40, a
        // triple with b2 = 0 and poll 3 gives 5.3, so 5.40 is kept; with b2 = 1 it gives 6.3,
        // which stands.
        at = std::max(at, platform::Stamp{at.flip + (b2 & 63), static_cast<uint32_t>(b0 >> 2)});
        const platform::KeyName& key = keys[b1 % keys.size()];
        switch (b0 & 3) {
            case 0: events.push_back({at, {KeyEvent::Kind::down, key.scan, key.code}}); break;
            case 1: events.push_back({at, {KeyEvent::Kind::up, key.scan, key.code}}); break;
            case 2:
                events.push_back({at, {KeyEvent::Kind::down, key.scan, key.code}});
                events.push_back({at, {KeyEvent::Kind::up, key.scan, key.code}});
                break;
            default: events.push_back({at, {KeyEvent::Kind::chr, platform::kNoScan, b1}}); break;
        }
    }
    return events;
}

uint64_t frames_for(const std::vector<platform::ScriptedEvent>& events) {
    // Stamps never decrease, so the last event has the highest flip: 100 gives 108 frames, 5000 is
    // held to 1200, and no events give 8.
    const uint64_t last = events.empty() ? 0 : events.back().at.flip;
    return std::min(last + kFramesAfterLast, kMaxFrames);
}

std::string check_game(std::string_view bytes) {
    std::vector<platform::ScriptedEvent> events = decode_events(bytes);
    const uint64_t frames = frames_for(events);
    invariants::ScriptedKeys keys(std::move(events));
    return invariants::run_watched(keys, frames);
}

}  // namespace fuzzcheck
