// The window's events as they came, each for the frame whose period it came
// in: when frames run back to back (a frame come late and the ones after it
// catching up), each takes only the events SDL stamped by its deadline, so a
// press and its release both in the queue still last the frames between.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class TimedEvents {
public:
    // Room for `room` events; beyond it they wait in SDL's own queue.
    explicit TimedEvents(size_t room) { kept_.reserve(room); }

    bool full() const { return kept_.size() == kept_.capacity(); }
    void keep(const SDL_Event& event) { kept_.push_back(event); }

    // Hands `take` each event kept that came by `until` (SDL's ticks, which
    // wrap), in the order they came; the later ones stay, as does every one
    // after the first that is later.
    template <class Take>
    void take_until(uint32_t until, Take&& take) {
        size_t n = 0;
        for (; n < kept_.size() && came_by(kept_[n].common.timestamp, until); ++n) take(kept_[n]);
        kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(n));
    }

    // Whether SDL's stamp `at` is no later than `until`, across the wrap of
    // its 32-bit milliseconds.
    static bool came_by(uint32_t at, uint32_t until) { return static_cast<int32_t>(until - at) >= 0; }

private:
    std::vector<SDL_Event> kept_;
};

}  // namespace platform
