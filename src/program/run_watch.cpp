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

void RunWatch::watch_core(const GameCore& core) {
    core_ = &core;
    log_ = ChallengeLog(core.reading());
}

bool RunWatch::key_taken(const ScriptedEvent& event) {
    if (settings_.recording != nullptr && !settings_.recording->key_taken(event)) return false;
    return settings_.keeper == nullptr || settings_.keeper->session().key_taken(event);
}

bool RunWatch::frame_begun() {
    if (settings_.recording != nullptr && !settings_.recording->frame_begun()) return false;
    if (settings_.keeper != nullptr && !settings_.keeper->session().frame_begun()) return false;
    // The first flip begins before any frame has counted anything.
    if (begun_) ++frames_done_;
    begun_ = true;
    take_in();
    update_caption();
    return true;
}

void RunWatch::finish() {
    take_in();
    if (core_ == nullptr) return;
    if (settings_.recording != nullptr) settings_.recording->end(core_->frames());
    if (settings_.keeper != nullptr) settings_.keeper->session().end(core_->frames());
}

void RunWatch::take_in() {
    if (core_ == nullptr) return;
    game_ = core_->reading();
    log_.watch(game_, frames_done_);
    if (settings_.keeper == nullptr) return;
    for (; kept_ < log_.finished().size(); ++kept_) settings_.keeper->keep(log_.finished()[kept_]);
}

void RunWatch::update_caption() {
    const bool rate = settings_.live_rate && log_.charging() && log_.hits_so_far(game_) > 0;
    if (!settings_.caption || (settings_.keeper == nullptr && !settings_.live_rate)) return;
    if (rate && frames_done_ % kRateEvery != 0) return;
    std::array<char, 256> text{};
    size_t used = 0;
    if (settings_.keeper != nullptr) {
        const size_t mode = game_.ero == 0 ? 0 : 1;
        char today[64], ever[64];
        best_text(today, sizeof today, settings_.keeper->bests().today[mode]);
        best_text(ever, sizeof ever, settings_.keeper->bests().ever[mode]);
        used = static_cast<size_t>(std::snprintf(text.data(), text.size(), tr("%s mode: today's best %s, best ever %s"),
                                                 mode_name(static_cast<int16_t>(mode)), today, ever));
    }
    if (rate && used < text.size()) {
        const uint64_t frames = log_.frames_so_far(frames_done_);
        if (used > 0) used += static_cast<size_t>(std::snprintf(text.data() + used, text.size() - used, "; "));
        if (used < text.size()) {
            std::snprintf(text.data() + used, text.size() - used, tr("%.1f hits a second"),
                          hits_per_second(log_.hits_so_far(game_), frames, settings_.fps));
        }
    }
    if (std::strcmp(text.data(), shown_.data()) == 0) return;
    shown_ = text;
    settings_.caption(text.data());
}

}  // namespace platform
