#include "core/game_core.hpp"

#include "game/game.hpp"
#include "machine/machine.hpp"

namespace platform {

// Declared in this order so that each part is made after what it stands on
// and gone before it.
struct GameCore::Run {
    explicit Run(const CoreOptions& options)
        : machine(trace, options.observer, options.graphics),
          game(machine),
          main(game.run_challenges()),
          driver(main) {}

    Trace trace;
    Machine machine;
    Game game;
    Scene main;
    FrameDriver driver;
    LiveKeys live{machine};
};

GameCore::GameCore(const CoreOptions& options) : run_(std::make_unique<Run>(options)) {}
GameCore::~GameCore() = default;

Trace& GameCore::trace() { return run_->trace; }
const Trace& GameCore::trace() const { return run_->trace; }
Stamp GameCore::at() const { return run_->machine.at(); }

void GameCore::input(const ScriptedEvent& event) { run_->machine.queue(event); }

void GameCore::input(std::span<const ScriptedEvent> events) {
    for (const ScriptedEvent& event : events) run_->machine.queue(event);
}

void GameCore::release_all() { run_->machine.queue_release_all(run_->machine.at()); }

KeySink& GameCore::live_keys() { return run_->live; }

void GameCore::step() {
    if (ended()) return;
    run_->driver.step();
}

uint64_t GameCore::frames() const { return run_->machine.flips(); }

// The game flips as flip_pages does: the page drawn on now is the one the
// next flip shows.
const Page& GameCore::page() const { return ended() ? run_->machine.visual_page() : run_->machine.active_page(); }

const Keyboard& GameCore::keyboard() const { return run_->machine.keyboard(); }
bool GameCore::ended() const { return run_->machine.stopped() || run_->driver.done(); }
int GameCore::status() const { return run_->machine.stop_status(); }

namespace {

// The game's own mark of its screen, as the core tells it.
GameScreen screen_of(ScreenOn screen) {
    switch (screen) {
        case ScreenOn::none: return GameScreen::none;
        case ScreenOn::title: return GameScreen::title;
        case ScreenOn::level: return GameScreen::level;
        case ScreenOn::charge: return GameScreen::charge;
        case ScreenOn::flight: return GameScreen::flight;
        case ScreenOn::retry: return GameScreen::retry;
    }
    return GameScreen::none;
}

}  // namespace

GameReading GameCore::reading() const {
    const Game& game = run_->game;
    const Scorecard& card = game.scorecard;
    return {card.hits,
            card.launches,
            card.launch_speed,
            card.stops,
            static_cast<double>(card.point),
            game.nin,
            game.ero,
            game.hiki,
            static_cast<double>(game.top),
            card.screen == ScreenOn::title,
            screen_of(card.screen)};
}

void GameCore::LiveKeys::apply(const KeyEvent& event) { machine_.queue({machine_.at(), event}); }
void GameCore::LiveKeys::release_all() { machine_.queue_release_all(machine_.at()); }

}  // namespace platform
