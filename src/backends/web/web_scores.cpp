#include "backends/web/web_scores.hpp"

#include <emscripten.h>

#include "formats/summary.hpp"

namespace platform {

namespace {

// clang-format off
EM_JS(void, web_challenge, (const char* row, int mode, double score),
      { Module.renda.challenge(UTF8ToString(row), mode, score); });
EM_JS(void, web_charging, (int hits, double frames), { Module.renda.charging(hits, frames); });
EM_JS(void, web_summary, (const char* text), { Module.renda.summary(UTF8ToString(text)); });
EM_JS(void, web_scene, (bool on_title, int mode, int played, int screen),
      { Module.renda.sceneChanged(on_title, mode, played, screen); });
// clang-format on

}  // namespace

WebScores::WebScores(KeyObserver& recording, double fps) : recording_(recording), fps_(fps) {}

void WebScores::watch_core(const GameCore& core) {
    core_ = &core;
    log_ = ChallengeLog(core.reading());
}

bool WebScores::frame_begun() {
    if (!recording_.frame_begun()) return false;
    // The first flip begins before any frame has counted anything.
    if (begun_) ++frames_done_;
    begun_ = true;
    take_in();
    return true;
}

void WebScores::take_in() {
    if (core_ == nullptr) return;
    const GameReading game = core_->reading();
    log_.watch(game, frames_done_);
    for (; told_ < log_.finished().size(); ++told_) {
        const ChallengeResult& result = log_.finished()[told_];
        web_challenge(summary_row(result, fps_).c_str(), result.mode, result.point);
    }
    const int played = static_cast<int>(log_.finished().size());
    if (game.on_title != on_title_shown_ || game.ero != mode_shown_ || played != played_shown_ ||
        game.screen != screen_shown_) {
        on_title_shown_ = game.on_title;
        screen_shown_ = game.screen;
        mode_shown_ = game.ero;
        played_shown_ = played;
        web_scene(game.on_title, game.ero, played, static_cast<int>(game.screen));
    }
    const uint32_t hits = log_.hits_so_far(game);
    const uint64_t frames = log_.frames_so_far(frames_done_);
    if (hits != hits_shown_ || frames != frames_shown_) {
        hits_shown_ = hits;
        frames_shown_ = frames;
        web_charging(static_cast<int>(hits), static_cast<double>(frames));
    }
}

void WebScores::finish() {
    take_in();
    web_summary(summary(log_.finished(), SummaryFormat::tsv, fps_).c_str());
}

}  // namespace platform
