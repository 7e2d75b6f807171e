// The window's events handed to the frames by their own times.
#include "backends/window/timed_events.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

SDL_Event key_at(uint32_t at, uint32_t type) {
    SDL_Event event{};
    event.type = type;
    event.common.timestamp = at;
    return event;
}

// Frames run back to back at 100, 108 and 116 ms: a press at 101 and its
// release at 106 go to the frame of 108, a press at 110 to that of 116, and
// one at 120 waits for a later frame; so do the events after it, in order.
TEST(TimedEvents, EachFrameTakesTheEventsOfItsOwnPeriod) {
    TimedEvents events(8);
    for (const auto& [at, type] : std::vector<std::pair<uint32_t, uint32_t>>{
             {101, SDL_KEYDOWN}, {106, SDL_KEYUP}, {110, SDL_KEYDOWN}, {120, SDL_KEYUP}, {119, SDL_KEYDOWN}}) {
        events.keep(key_at(at, type));
    }
    std::vector<uint32_t> taken;
    const auto take = [&](const SDL_Event& event) { taken.push_back(event.common.timestamp); };
    events.take_until(100, take);
    EXPECT_TRUE(taken.empty());
    events.take_until(108, take);
    EXPECT_EQ(taken, (std::vector<uint32_t>{101, 106}));
    events.take_until(116, take);
    EXPECT_EQ(taken, (std::vector<uint32_t>{101, 106, 110}));
    events.take_until(119, take);
    EXPECT_EQ(taken.size(), 3u) << "the one at 119 comes after the one at 120";
    events.take_until(124, take);
    EXPECT_EQ(taken, (std::vector<uint32_t>{101, 106, 110, 120, 119}));
}

// SDL's milliseconds wrap after 49 days: a stamp just before the wrap came
// before a deadline just after it.
TEST(TimedEvents, StampsWrap) {
    EXPECT_TRUE(TimedEvents::came_by(0xFFFFFFF0u, 5));
    EXPECT_FALSE(TimedEvents::came_by(5, 0xFFFFFFF0u));
    EXPECT_TRUE(TimedEvents::came_by(7, 7));
    TimedEvents events(2);
    events.keep(key_at(1, SDL_KEYDOWN));
    EXPECT_FALSE(events.full());
    events.keep(key_at(2, SDL_KEYUP));
    EXPECT_TRUE(events.full());
}

}  // namespace
}  // namespace platform
