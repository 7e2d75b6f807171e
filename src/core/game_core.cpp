#include "core/game_core.hpp"

#include <algorithm>
#include <array>
#include <atomic>

#include "core/key_log.hpp"
#include "core/state_digest.hpp"
#include "core/state_file.hpp"
#include "game/game.hpp"
#include "machine/machine.hpp"
#include "messages/messages.hpp"

namespace platform {

namespace {

// Every run made in the process has a number of its own, so that a state
// taken of one is never put into another (a core made later may sit where
// an earlier one was).
std::atomic<uint64_t> runs_made{0};

// The most frames a state is played up to when it loads: a day at 60
// frames a second.
constexpr uint64_t kMaxFrames = 60ull * 60 * 60 * 24;

}  // namespace

// Declared in this order so that each part is made after what it stands on
// and gone before it.
struct GameCore::Run {
    Run(const CoreOptions& options, Trace& trace)
        : serial(++runs_made),
          log(options.observer),
          machine(trace, &log, options.graphics),
          game(machine),
          main(game.run_challenges()),
          driver(main) {}

    uint64_t serial;
    KeyLog log;
    Machine machine;
    Game game;
    Scene main;
    FrameDriver driver;
};

struct CoreState::Data {
    explicit Data(const FrameDriver& at) : driver(at) {}
    uint64_t run = 0;
    Machine::Snapshot machine;
    Globals globals;
    Scorecard scorecard;
    FrameArena frames;
    FrameDriver driver;
    size_t keys = 0;  // events the keyboard had taken
    uint64_t keys_hash = 0;
};

CoreState::CoreState() = default;
CoreState::~CoreState() = default;
CoreState::CoreState(CoreState&&) noexcept = default;
CoreState& CoreState::operator=(CoreState&&) noexcept = default;
uint64_t CoreState::frame() const { return data_ ? data_->machine.flips : 0; }

// States of this core kept in place beside the bytes it saved or loaded
// last, and one every few seconds of the frames it really played: bytes of
// one of them load in place, and bytes of a later point of the same keys
// play on from the nearest one before, rather than from the run's start
// (a frontend's rewind, a second core running ahead of a first).
struct GameCore::Recent {
    struct Entry {
        CoreState state;
        uint64_t digest = 0;
        uint32_t pending = 0;
    };
    static constexpr uint64_t kMarkEvery = 256;
    std::array<Entry, 8> kept;
    std::array<Entry, 16> marks;
    size_t next_kept = 0;
    size_t next_mark = 0;
    // The run as it was before a load that may fail.
    CoreState undo;
    std::vector<KeyLog::Entry> undo_log;
    CoreState check;

    Entry& keep() {
        Entry& e = kept[next_kept];
        next_kept = (next_kept + 1) % kept.size();
        return e;
    }
    Entry& mark() {
        Entry& e = marks[next_mark];
        next_mark = (next_mark + 1) % marks.size();
        return e;
    }
    const Entry* nearest(const state_file::Parsed& parsed, uint64_t serial) const;
};

GameCore::GameCore(const CoreOptions& options)
    : options_(options), trace_(std::make_unique<Trace>()), run_(make_run()) {}
GameCore::~GameCore() = default;

std::unique_ptr<GameCore::Run> GameCore::make_run() const { return std::make_unique<Run>(options_, *trace_); }

Trace& GameCore::trace() { return *trace_; }
const Trace& GameCore::trace() const { return *trace_; }
Stamp GameCore::at() const { return run_->machine.at(); }

void GameCore::input(const ScriptedEvent& event) { run_->machine.queue(event); }

void GameCore::input(std::span<const ScriptedEvent> events) {
    for (const ScriptedEvent& event : events) run_->machine.queue(event);
}

void GameCore::release_all() { run_->machine.queue_release_all(run_->machine.at()); }

KeySink& GameCore::live_keys() { return live_; }

void GameCore::step() {
    if (ended()) return;
    run_->driver.step();
    if (recent_ != nullptr && !quiet_ && frames() % Recent::kMarkEvery == 0) {
        Recent::Entry& mark = recent_->mark();
        std::string ignored;
        mark.state.data_.reset();
        if (save(mark.state, ignored)) {
            mark.digest = digest(mark.state);
            mark.pending = static_cast<uint32_t>(run_->machine.pending().size());
        }
    }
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

void GameCore::LiveKeys::apply(const KeyEvent& event) { core_.input({core_.at(), event}); }
void GameCore::LiveKeys::release_all() { core_.release_all(); }

void GameCore::set_quiet(bool quiet) {
    quiet_ = quiet;
    run_->log.set_quiet(quiet);
    trace_->set_muted(quiet);
}

bool GameCore::save(CoreState& state, std::string& error) const {
    const Run& run = *run_;
    if (!run.game.frames.holds_all()) {
        error = tr("the game's scenes did not fit in their room; this run cannot be saved");
        return false;
    }
    if (state.data_ == nullptr) state.data_ = std::make_unique<CoreState::Data>(run.driver);
    CoreState::Data& data = *state.data_;
    data.run = run.serial;
    run.machine.save(data.machine);
    data.globals = run.game;
    data.scorecard = run.game.scorecard;
    data.frames = run.game.frames;
    data.driver = run.driver;
    data.keys = run.log.size();
    data.keys_hash = run.log.hash_at(data.keys);
    return true;
}

bool GameCore::load(const CoreState& state, std::string& error) {
    Run& run = *run_;
    const CoreState::Data* data = state.data_.get();
    if (data == nullptr || data->run != run.serial) {
        error = tr("the state was saved of another run");
        return false;
    }
    if (run.log.size() < data->keys || run.log.hash_at(data->keys) != data->keys_hash) {
        error = tr("the keys played before the state have been played otherwise since");
        return false;
    }
    put_back(state);
    run.log.truncate(data->keys);
    return true;
}

void GameCore::put_back(const CoreState& state) {
    // The scenes' frames sit in the arena and point only into this run, so
    // their bytes put back in place are the scenes as they were.
    const CoreState::Data& data = *state.data_;
    Run& run = *run_;
    run.machine.load(data.machine);
    static_cast<Globals&>(run.game) = data.globals;
    run.game.scorecard = data.scorecard;
    run.game.frames = data.frames;
    run.driver = data.driver;
}

uint64_t GameCore::digest(const CoreState& state) const {
    const CoreState::Data& d = *state.data_;
    return state_digest(d.machine, d.globals, d.scorecard);
}

size_t GameCore::portable_size() const {
    return state_file::size_for(run_->log.size() + run_->machine.pending().size());
}

bool GameCore::save_portable(std::vector<uint8_t>& into, std::string& error) {
    into.resize(portable_size());
    return save_portable(std::span(into), error);
}

bool GameCore::save_portable(std::span<uint8_t> into, std::string& error) {
    const size_t size = portable_size();
    if (size > state_file::kMaxBytes || frames() > kMaxFrames) {
        error = formatted(tr("the run has taken %zu key events in %llu frames, more than a state keeps"),
                          run_->log.size(), static_cast<unsigned long long>(frames()));
        return false;
    }
    if (into.size() != size) {
        error = formatted(tr("a state of this run takes %zu bytes, not %zu"), size, into.size());
        return false;
    }
    if (recent_ == nullptr) recent_ = std::make_unique<Recent>();
    Recent::Entry& entry = recent_->keep();
    if (!save(entry.state, error)) return false;
    entry.digest = digest(entry.state);
    const Run& run = *run_;
    const std::span<const Machine::Queued> pending = run.machine.pending();
    entry.pending = static_cast<uint32_t>(pending.size());
    std::span<uint8_t> at = into.subspan(state_file::kHeaderBytes);
    auto put = [&at](const state_file::Event& event) {
        const bool fits = state_file::put_event(event, at.first<state_file::kEventBytes>());
        at = at.subspan(state_file::kEventBytes);
        return fits;
    };
    bool fits = true;
    for (size_t i = 0; i < run.log.size(); ++i) fits = put({run.log[i]}) && fits;
    for (const Machine::Queued& queued : pending) fits = put({queued.scripted, queued.release_all}) && fits;
    if (!fits) {
        error = tr("a key event of the run is stamped past what a state keeps");
        return false;
    }
    state_file::put_header({frames(), entry.digest, static_cast<uint32_t>(run.log.size()), entry.pending},
                           RENDA98_VERSION, into);
    return true;
}

bool GameCore::load_portable(std::span<const uint8_t> bytes, std::string& error) {
    state_file::Parsed parsed;
    if (!state_file::parse(bytes, RENDA98_VERSION, parsed, error)) return false;
    const state_file::Header& h = parsed.header;
    if (h.frame > kMaxFrames) {
        error = formatted(tr("the state is of frame %llu, past the %llu a state may reach"),
                          static_cast<unsigned long long>(h.frame), static_cast<unsigned long long>(kMaxFrames));
        return false;
    }
    if (recent_ == nullptr) recent_ = std::make_unique<Recent>();
    const bool loaded = load_kept(parsed) || play_again(parsed, error);
    if (loaded) {
        // Kept, so that a state of the next frame plays on from here.
        Recent::Entry& entry = recent_->keep();
        std::string ignored;
        if (save(entry.state, ignored)) {
            entry.digest = h.digest;
            entry.pending = h.pending;
        }
    }
    return loaded;
}

// The kept state of run `serial` nearest before the bytes' point whose keys
// are theirs, or null.
const GameCore::Recent::Entry* GameCore::Recent::nearest(const state_file::Parsed& parsed, uint64_t serial) const {
    std::array<const Entry*, std::tuple_size_v<decltype(kept)> + std::tuple_size_v<decltype(marks)>> fits{};
    size_t count = 0;
    const auto consider = [&](const Entry& entry) {
        const CoreState::Data* data = entry.state.data_.get();
        if (data != nullptr && data->run == serial && data->machine.flips <= parsed.header.frame &&
            data->keys <= parsed.header.taken)
            fits[count++] = &entry;
    };
    for (const Entry& entry : kept) consider(entry);
    for (const Entry& entry : marks) consider(entry);
    std::sort(fits.begin(), fits.begin() + static_cast<std::ptrdiff_t>(count),
              [](const Entry* a, const Entry* b) { return a->state.data_->keys < b->state.data_->keys; });
    // The hash of the bytes' first events, gone through once.
    const Recent::Entry* best = nullptr;
    uint64_t hash = state_file::kHashStart;
    size_t hashed = 0;
    for (size_t i = 0; i < count; ++i) {
        const Entry* entry = fits[i];
        const CoreState::Data& data = *entry->state.data_;
        hash = state_file::hash_bytes(
            parsed.events.subspan(hashed * state_file::kEventBytes, (data.keys - hashed) * state_file::kEventBytes),
            hash);
        hashed = data.keys;
        if (hash == data.keys_hash && (best == nullptr || data.machine.flips >= best->state.data_->machine.flips))
            best = entry;
    }
    return best;
}

bool GameCore::load_kept(const state_file::Parsed& parsed) {
    const state_file::Header& h = parsed.header;
    const Recent::Entry* entry = recent_->nearest(parsed, run_->serial);
    if (entry == nullptr) return false;
    const CoreState::Data& data = *entry->state.data_;
    Run& run = *run_;
    std::string ignored;
    if (!save(recent_->undo, ignored)) return false;
    recent_->undo_log = run.log.entries();
    put_back(entry->state);
    if (run.log.size() >= data.keys && run.log.hash_at(data.keys) == data.keys_hash) {
        run.log.truncate(data.keys);
    } else {
        run.log.truncate(0);
        for (size_t i = 0; i < data.keys; ++i) run.log.append(parsed.event(i).scripted);
    }
    const bool exact = data.machine.flips == h.frame && data.keys == h.taken && entry->digest == h.digest &&
                       entry->pending == h.pending;
    if (exact) return true;
    // On from there, quietly, with the bytes' keys in place of those queued.
    run.machine.clear_queue();
    for (size_t i = data.keys; i < h.taken; ++i) run.machine.queue(parsed.event(i).scripted);
    const bool was_quiet = quiet_;
    set_quiet(true);
    while (frames() < h.frame && !ended()) run.driver.step();
    set_quiet(was_quiet);
    queue_pending(parsed);
    if (arrived(parsed)) return true;
    put_back(recent_->undo);
    run.log.assign(recent_->undo_log);
    return false;
}

bool GameCore::play_again(const state_file::Parsed& parsed, std::string& error) {
    const state_file::Header& h = parsed.header;
    // The run played again from its start, quietly, in a machine of its own.
    std::unique_ptr<Run> fresh = make_run();
    fresh->log.set_quiet(true);
    trace_->set_muted(true);
    for (size_t i = 0; i < h.taken; ++i) fresh->machine.queue(parsed.event(i).scripted);
    while (fresh->machine.flips() < h.frame && !fresh->machine.stopped() && !fresh->driver.done()) fresh->driver.step();
    trace_->set_muted(quiet_);
    std::swap(run_, fresh);
    queue_pending(parsed);
    if (!arrived(parsed)) {
        std::swap(run_, fresh);
        error = tr("the state does not play to the point it names in this version of the game");
        return false;
    }
    run_->log.set_quiet(quiet_);
    return true;
}

void GameCore::queue_pending(const state_file::Parsed& parsed) {
    const state_file::Header& h = parsed.header;
    for (size_t i = h.taken; i < size_t{h.taken} + h.pending; ++i) {
        const state_file::Event e = parsed.event(i);
        if (e.release_all)
            run_->machine.queue_release_all(e.scripted.at);
        else
            run_->machine.queue(e.scripted);
    }
}

// Whether the run stands where the bytes say: at their frame, with their
// keys taken in and the state they name.
bool GameCore::arrived(const state_file::Parsed& parsed) {
    const state_file::Header& h = parsed.header;
    const Run& run = *run_;
    std::string ignored;
    return run.machine.flips() == h.frame && run.log.size() == h.taken &&
           run.log.hash_at(h.taken) == parsed.taken_hash && save(recent_->check, ignored) &&
           digest(recent_->check) == h.digest;
}

}  // namespace platform
