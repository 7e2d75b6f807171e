// What the run's states cost: saving and loading in place (run-ahead does
// both every frame), and as bytes, loaded into a fresh core that plays the
// run again up to the saved frame. The space demo's charge screen, with the
// whole demo handed in ahead.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/game_core.hpp"
#include "formats/keyscript.hpp"
#include "harness.hpp"

namespace {

using platform::CoreState;
using platform::GameCore;

// The demo after `frames` frames.
void reach(GameCore& core, uint64_t frames) {
    core.input(platform::parse_keyscript(harness::slurp(RENDA98_SOURCE_DIR "/demos/space.keys")).events);
    while (core.frames() < frames && !core.ended()) core.step();
}

void save_in_place(benchmark::State& state) {
    GameCore core;
    reach(core, 600);
    CoreState saved;
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(core.save(saved, error));
}
BENCHMARK(save_in_place)->Name("state/save in place")->Unit(benchmark::kMicrosecond);

void load_in_place(benchmark::State& state) {
    GameCore core;
    reach(core, 600);
    CoreState saved;
    std::string error;
    core.save(saved, error);
    for (auto _ : state) benchmark::DoNotOptimize(core.load(saved, error));
}
BENCHMARK(load_in_place)->Name("state/load in place")->Unit(benchmark::kMicrosecond);

// A frame with run-ahead of `n`: the real frame, a save, n frames ahead, a
// load. On the title, the busiest screen, which runs on without keys.
void run_ahead_frame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    GameCore core;
    CoreState saved;
    std::string error;
    for (auto _ : state) {
        core.step();
        if (n == 0) continue;
        core.save(saved, error);
        core.set_quiet(true);
        for (int i = 0; i < n; ++i) core.step();
        core.set_quiet(false);
        core.load(saved, error);
    }
}
BENCHMARK(run_ahead_frame)->Name("state/frame with run-ahead")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void save_bytes(benchmark::State& state) {
    GameCore core;
    reach(core, static_cast<uint64_t>(state.range(0)));
    std::vector<uint8_t> bytes;
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(core.save_portable(bytes, error));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(save_bytes)->Name("state/save as bytes")->Arg(600)->Arg(1800)->Unit(benchmark::kMicrosecond);

// Into a fresh core each time: the run played again from its start.
void load_bytes_fresh(benchmark::State& state) {
    GameCore core;
    reach(core, static_cast<uint64_t>(state.range(0)));
    std::vector<uint8_t> bytes;
    std::string error;
    core.save_portable(bytes, error);
    for (auto _ : state) {
        GameCore fresh;
        benchmark::DoNotOptimize(fresh.load_portable(bytes, error));
    }
}
BENCHMARK(load_bytes_fresh)->Name("state/load bytes, fresh core")->Arg(600)->Arg(1800)->Unit(benchmark::kMillisecond);

// Into the core that saved them last (a frontend's run-ahead): in place.
void load_bytes_again(benchmark::State& state) {
    GameCore core;
    reach(core, 600);
    std::vector<uint8_t> bytes;
    std::string error;
    core.save_portable(bytes, error);
    for (auto _ : state) benchmark::DoNotOptimize(core.load_portable(bytes, error));
}
BENCHMARK(load_bytes_again)->Name("state/load bytes, same core")->Unit(benchmark::kMicrosecond);

// A second core running one frame ahead of a first, as a frontend's second
// instance does: each frame the first saves, the second loads and runs on.
// After a thousand frames of the title; the load plays on from the state the
// second core loaded a frame earlier.
void second_core_frame(benchmark::State& state) {
    GameCore first, second;
    while (first.frames() < 1000) first.step();
    std::vector<uint8_t> bytes;
    std::string error;
    for (auto _ : state) {
        first.step();
        first.save_portable(bytes, error);
        if (!second.load_portable(bytes, error)) state.SkipWithError(error.c_str());
        second.set_quiet(true);
        second.step();
        second.set_quiet(false);
    }
}
BENCHMARK(second_core_frame)->Name("state/frame of a second core ahead")->Unit(benchmark::kMicrosecond);

}  // namespace
