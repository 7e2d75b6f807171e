/*
 * Follows a session frame by frame, handing finished challenges to the score keeper and composing
 * a caption from the kept bests and the live rate. Each counted frame runs keep() before
 * update_caption(), so a score just kept can show in that frame's caption. The index kept_ and the
 * text shown_ last between frames, so a challenge is handed over once and an unchanged caption is
 * not sent again.
 */
#include "program/run_watch.hpp"

#include <cstdio>
#include <cstring>

#include "formats/summary.hpp"
#include "messages/messages.hpp"

namespace platform {

namespace {

// The live rate is written anew this often, in frames: a title bar changed
// every frame would cost the desktop more than the game.
constexpr uint64_t kRateEvery = 8;

// A kept best for the caption, as the flight screen prints a score.
void best_text(char* out, size_t size, const std::optional<KeptScore>& kept) {
    if (kept)
        std::snprintf(out, size, "%10f", kept->score);
    else
        std::snprintf(out, size, "%s", tr("none"));
}

}  // namespace

RunWatch::RunWatch(Settings settings) : settings_(std::move(settings)) {}

void RunWatch::frame_counted(const Session& session) {
    keep(session.log());
    update_caption(session);
}

void RunWatch::keep(const ChallengeLog& log) {
    if (settings_.keeper == nullptr) return;
    // kept_ moves on whatever the keeper makes of the result; run_over() comes here again for
    // challenges finished since the last counted frame.
    for (; kept_ < log.finished().size(); ++kept_) settings_.keeper->keep(log.finished()[kept_]);
}

void RunWatch::update_caption(const Session& session) {
    const ChallengeLog& log = session.log();
    const GameReading& game = session.game();
    const bool rate = settings_.live_rate && log.charging() && log.hits_so_far(game) > 0;
    if (!settings_.caption || (settings_.keeper == nullptr && !settings_.live_rate)) return;
    // While the rate shows, frame 16 gets through and 17 to 23 return here, so a changed best
    // waits too.
    if (rate && session.frames_done() % kRateEvery != 0) return;
    std::array<char, 256> text{};
    size_t used = 0;
    if (settings_.keeper != nullptr) {
        const size_t mode = game.ero == 0 ? 0 : 1;
        char today[64], ever[64];
        best_text(today, sizeof today, settings_.keeper->bests().today[mode]);
        best_text(ever, sizeof ever, settings_.keeper->bests().ever[mode]);
        // snprintf returns the length the whole text needs, which may exceed the array; the checks
        // of used below keep the offset inside it and the remaining size from wrapping.
        used = static_cast<size_t>(std::snprintf(text.data(), text.size(), tr("%s: today's best %s, best ever %s"),
                                                 mode_text(static_cast<int16_t>(mode)), today, ever));
    }
    if (rate && used < text.size()) {
        const uint64_t frames = log.frames_so_far(session.frames_done());
        if (used > 0) used += static_cast<size_t>(std::snprintf(text.data() + used, text.size() - used, "; "));
        if (used < text.size()) {
            std::snprintf(text.data() + used, text.size() - used, tr("%.1f hits a second"),
                          hits_per_second(log.hits_so_far(game), frames, settings_.fps));
        }
    }
    // shown_ starts empty, so an empty text sends nothing at first, but clears the caption once a
    // rate shown alone ends.
    if (std::strcmp(text.data(), shown_.data()) == 0) return;
    shown_ = text;
    settings_.caption(text.data());
}

}  // namespace platform
