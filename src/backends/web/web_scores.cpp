/*
 * Tells the page how the session stands, sending only what differs from the last call. The members
 * ending in _shown_ and told_ hold what the page already has; tell compares the session with them,
 * updates them and sends the news. run_over does the same once more, then sends the summary of all
 * finished challenges.
 */
#include "backends/web/web_scores.hpp"

#include <emscripten.h>

#include "formats/summary.hpp"

namespace platform {

namespace {

// clang-format off
EM_JS(void, web_challenge, (const char* row, int mode, double score),
      { Module.renda.challenge(UTF8ToString(row), mode, score); });
// The 64-bit frame count crosses as a double, a plain JavaScript number, exact up to 2^53.
EM_JS(void, web_charging, (int hits, double frames), { Module.renda.charging(hits, frames); });
EM_JS(void, web_summary, (const char* text), { Module.renda.summary(UTF8ToString(text)); });
EM_JS(void, web_scene, (bool on_title, int mode, int played, int screen),
      { Module.renda.sceneChanged(on_title, mode, played, screen); });
// clang-format on

}  // namespace

void WebScores::tell(const Session& session) {
    const ChallengeLog& log = session.log();
    const GameReading& game = session.game();
    // told_ outlives the call, so each result goes once and in order: with 2 told and 3 finished,
    // only index 2 is sent.
    for (; told_ < log.finished().size(); ++told_) {
        const ChallengeResult& result = log.finished()[told_];
        web_challenge(summary_row(result, fps_).c_str(), result.mode, result.point);
    }
    const int played = static_cast<int>(log.finished().size());
    if (game.on_title != on_title_shown_ || game.ero != mode_shown_ || played != played_shown_ ||
        game.screen != screen_shown_) {
        on_title_shown_ = game.on_title;
        screen_shown_ = game.screen;
        mode_shown_ = game.ero;
        played_shown_ = played;
        web_scene(game.on_title, game.ero, played, static_cast<int>(game.screen));
    }
    const uint32_t hits = log.hits_so_far(game);
    const uint64_t frames = log.frames_so_far(session.frames_done());
    if (hits != hits_shown_ || frames != frames_shown_) {
        hits_shown_ = hits;
        frames_shown_ = frames;
        web_charging(static_cast<int>(hits), static_cast<double>(frames));
    }
}

// tell comes first, so a challenge finished in the last frame has its row sent before the summary.
void WebScores::run_over(const Session& session) {
    tell(session);
    web_summary(summary(session.log().finished(), SummaryFormat::tsv, fps_).c_str());
}

}  // namespace platform
