// What one frame costs: each scene's whole frame, the drawing calls one by
// one, and the page's conversion into the window's texture, beside the floor
// of the memory itself (a memset of one page, a memcpy of one texture). All on
// the headless backend with the trace off, as the game calls them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "backends/window/sharp_page.hpp"
#include "backends/window/tall_page.hpp"
#include "backends/window/texture.hpp"
#include "core/game_core.hpp"
#include "formats/keyscript.hpp"
#include "game/game.hpp"
#include "harness.hpp"
#ifdef RENDA98_LIBRETRO_CORE
#include "libretro/frontend.hpp"
#endif
#include "machine/font.hpp"
#include "machine/machine.hpp"
#include "machine/text_cache.hpp"

namespace {

using platform::kRowBytes;
using platform::kScreenHeight;
using platform::kScreenWidth;
using platform::kTextureRowBytes;

constexpr size_t kPageBytes = kRowBytes * kScreenHeight;
constexpr size_t kTextureBytes = kTextureRowBytes * kScreenHeight;

static_assert(sizeof kRetryQuestion - 1 == 64, "the longest text the game draws");

// A machine with graphics open, trace off, no keys, and the game on it
// with the globals as a run starts them, `speed` left in modo.
struct OpenMachine {
    platform::Trace trace;
    platform::Machine machine{trace};
    Game game;

    explicit OpenMachine(Extended speed = 0.0) : game(machine, with_speed(speed)) {
        int16_t gd = 0, gm = 0;
        game.initgraph(&gd, &gm, "");
    }

    static Globals with_speed(Extended speed) {
        Globals globals;
        globals.modo = speed;
        return globals;
    }
};

// Frames of one scene, run without keys from its entry in batches: no scene
// ends by itself without a key (the charge screen's ball rests at its post),
// so each batch stops after its frames. One iteration is one frame.
constexpr uint64_t kFramesPerBatch = 1000;

void scene_frames(benchmark::State& state, Scene (Game::*scene)(), Extended speed) {
    while (state.KeepRunningBatch(kFramesPerBatch)) {
        OpenMachine open(speed);
        Scene run = (open.game.*scene)();
        FrameDriver driver(run);
        // Each frame's page is looked at, as every host does.
        for (uint64_t frame = 0; frame < kFramesPerBatch; ++frame) {
            driver.step();
            benchmark::DoNotOptimize(open.machine.active_page().bits.data());
        }
        if (driver.done()) {
            state.SkipWithError("the scene ended before the frame limit");
            break;
        }
    }
}

// The title: logo, menu, scrolling introduction, challenger count.
BENCHMARK_CAPTURE(scene_frames, title, &Game::game_title, 0.0)->Name("frame/title")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(scene_frames, level, &Game::game_level, 0.0)->Name("frame/level")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(scene_frames, charge, &Game::game_main, 0.0)->Name("frame/charge")->Unit(benchmark::kMicrosecond);
// Speed 0: the ball has stopped at once and the score and the best score are
// formatted and drawn every frame, the flight screen's busiest frame.
BENCHMARK_CAPTURE(scene_frames, flight, &Game::game_susumu, 0.0)->Name("frame/flight")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(scene_frames, retry, &Game::owaru, 0.0)->Name("frame/retry")->Unit(benchmark::kMicrosecond);

// The game's extended arithmetic alone, as the charge and flight screens do
// it each frame: the x87's own in the native build, the software one in the
// portable build (make build-portable).
void charge_step(benchmark::State& state) {
    Extended bx = 380.0, speed = 0, pull = Extended(100) / 12;
    for (auto _ : state) {
        speed = (380 - bx) * 0.025;
        bx = bx + speed;
        bx = bx - pull;
        benchmark::DoNotOptimize(bx);
    }
}
BENCHMARK(charge_step)->Name("extended/charge_step");

void flight_step(benchmark::State& state) {
    double bx = 0.0;
    Extended speed = Extended(10) / 1.4;
    for (auto _ : state) {
        bx = Extended(bx) + speed;
        speed = speed - 0.02;
        if (speed <= 0) speed = Extended(10) / 1.4;
        if (bx >= 640) bx = 0;
        benchmark::DoNotOptimize(bx);
    }
}
BENCHMARK(flight_step)->Name("extended/flight_step");

void clear_page(benchmark::State& state) {
    OpenMachine open;
    for (auto _ : state) {
        open.game.clearviewport();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(clear_page)->Name("clearviewport");

// The drawing itself, on a page.
void draw_line(benchmark::State& state, int x1, int y1, int x2, int y2) {
    platform::Page page;
    for (auto _ : state) {
        platform::draw_line(page, x1, y1, x2, y2);
        benchmark::ClobberMemory();
    }
}
// The ground line, a stroke of the logo, a slanted logo stroke.
BENCHMARK_CAPTURE(draw_line, ground, 0, 350, 640, 350)->Name("line/ground_640");
BENCHMARK_CAPTURE(draw_line, upright, 35, 25, 35, 75)->Name("line/upright_51");
BENCHMARK_CAPTURE(draw_line, slant, 189, 25, 221, 75)->Name("line/slant_51");

void draw_circle(benchmark::State& state, int r) {
    platform::Page page;
    for (auto _ : state) {
        platform::draw_circle(page, 320, 200, r);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(draw_circle, r5, 5)->Name("circle/r5");
BENCHMARK_CAPTURE(draw_circle, r30, 30)->Name("circle/r30");

// The longest text cell by cell, and from its strip once decoded.
void draw_longest_text(benchmark::State& state) {
    platform::Page page;
    for (auto _ : state) {
        platform::draw_text(page, 5, 200, kRetryQuestion);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(draw_longest_text)->Name("outtextxy/retry_64_bytes");

void draw_longest_text_kept(benchmark::State& state) {
    platform::Page page;
    platform::TextCache texts;
    for (auto _ : state) {
        platform::TextCache::draw(page, 5, 200, *texts.find(kRetryQuestion));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(draw_longest_text_kept)->Name("outtextxy/retry_64_bytes_kept");

// Every screen: the game as `renda98 --headless --keys bench/all_scenes.keys`
// runs it, each frame's page looked at. One iteration is one frame.
void all_scenes(benchmark::State& state) {
    const platform::ParseResult script =
        platform::parse_keyscript(harness::slurp(std::string(RENDA98_SOURCE_DIR) + "/bench/all_scenes.keys"));
    if (!script.error.empty()) {
        state.SkipWithError(script.error.c_str());
        return;
    }
    constexpr uint64_t kFrames = 5000;
    while (state.KeepRunningBatch(kFrames)) {
        platform::GameCore core;
        core.input(script.events);
        for (uint64_t frame = 0; frame < kFrames && !core.ended(); ++frame) {
            core.step();
            benchmark::DoNotOptimize(core.page().bits.data());
        }
    }
}
BENCHMARK(all_scenes)->Name("frame/all_scenes")->Unit(benchmark::kMicrosecond);

// The title's page 0 after `frames` frames.
platform::Page title_page(uint64_t frames) {
    OpenMachine open;
    Scene title = open.game.game_title();
    FrameDriver driver(title);
    for (uint64_t frame = 0; frame < frames; ++frame) driver.step();
    return open.machine.page(0);
}

// The conversion of a title frame into a packed 640 x 400 texture.
void convert_page(benchmark::State& state) {
    const platform::Page page = title_page(1);
    std::vector<uint32_t> texture(kTextureBytes / sizeof(uint32_t));
    for (auto _ : state) {
        platform::page_to_argb(page, texture.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextureBytes));
}
BENCHMARK(convert_page)->Name("page_to_argb")->Unit(benchmark::kMicrosecond);

// The title frame already scaled, as the window writes it into its own
// pixels where the CPU draws them: 1280 x 800 at factor 2, 1920 x 1200 at 3.

void convert_page_scaled(benchmark::State& state, int factor) {
    const platform::Page page = title_page(1);
    const platform::ScaledPageToArgb to_argb(factor);
    const size_t bytes = kTextureBytes * factor * factor;
    std::vector<uint32_t> pixels(bytes / sizeof(uint32_t));
    for (auto _ : state) {
        to_argb.write(page, pixels.data(), kTextureRowBytes * factor);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK_CAPTURE(convert_page_scaled, x1, 1)->Name("page_to_argb_scaled/1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(convert_page_scaled, x2, 2)->Name("page_to_argb_scaled/2")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(convert_page_scaled, x3, 3)->Name("page_to_argb_scaled/3")->Unit(benchmark::kMicrosecond);

// From one title frame to the next at factor 2 (and 1, the window under a
// window manager), as the window does it: only the changed rows (the
// scrolling introduction) are written. Each iteration goes one way, the next
// one back.
void update_scaled(benchmark::State& state, int factor) {
    const platform::Page frames[2] = {title_page(100), title_page(101)};
    const platform::ScaledPageToArgb to_argb(factor);
    std::vector<uint32_t> pixels(kTextureBytes * factor * factor / sizeof(uint32_t));
    platform::Page shown = frames[0];
    to_argb.write(shown, pixels.data(), kTextureRowBytes * factor);
    std::vector<platform::RowSpan> changed_rows;
    changed_rows.reserve(kScreenHeight);
    int next = 1;
    for (auto _ : state) {
        changed_rows.clear();
        to_argb.update(frames[next], shown, pixels.data(), kTextureRowBytes * factor, changed_rows);
        next ^= 1;
        benchmark::ClobberMemory();
    }
    int rows = 0;
    for (int py = 0; py < kScreenHeight; ++py)
        rows += std::memcmp(frames[0].row(py), frames[1].row(py), kRowBytes) != 0;
    state.counters["rows"] = rows;
}
BENCHMARK_CAPTURE(update_scaled, x1, 1)->Name("page_to_argb_scaled/1/title_update")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(update_scaled, x2, 2)->Name("page_to_argb_scaled/2/title_update")->Unit(benchmark::kMicrosecond);

// The same for the 4:3 picture at factor 2 (1280 x 960): written whole, and
// from one title frame to the next.
void convert_page_tall(benchmark::State& state) {
    const platform::Page page = title_page(1);
    const platform::TallPageToArgb to_argb(2);
    std::vector<uint32_t> pixels(static_cast<size_t>(kScreenWidth) * 2 * to_argb.height());
    for (auto _ : state) {
        to_argb.write(page, pixels.data(), kTextureRowBytes * 2);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(convert_page_tall)->Name("tall_page/2")->Unit(benchmark::kMicrosecond);

void update_tall(benchmark::State& state) {
    const platform::Page frames[2] = {title_page(100), title_page(101)};
    platform::TallPageToArgb to_argb(2);
    std::vector<uint32_t> pixels(static_cast<size_t>(kScreenWidth) * 2 * to_argb.height());
    platform::Page shown = frames[0];
    to_argb.write(shown, pixels.data(), kTextureRowBytes * 2);
    std::vector<platform::RowSpan> changed_rows;
    changed_rows.reserve(to_argb.height());
    int next = 1;
    for (auto _ : state) {
        changed_rows.clear();
        to_argb.update(frames[next], shown, pixels.data(), kTextureRowBytes * 2, changed_rows);
        next ^= 1;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(update_tall)->Name("tall_page/2/title_update")->Unit(benchmark::kMicrosecond);

// The picture at no whole factor (sharp bilinear), at the sizes a 1366 x
// 768 screen gives fullscreen (1229 x 768, and 1024 x 768 in 4:3): written
// whole, and from one title frame to the next, beside the whole-factor
// picture above.
void convert_page_sharp(benchmark::State& state, int width, int height) {
    const platform::Page page = title_page(1);
    platform::SharpPageToArgb to_argb(width, height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (auto _ : state) {
        to_argb.write(page, pixels.data(), static_cast<size_t>(width) * sizeof(uint32_t));
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(convert_page_sharp, wide, 1229, 768)->Name("sharp_page/1229x768")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(convert_page_sharp, tall, 1024, 768)->Name("sharp_page/1024x768")->Unit(benchmark::kMicrosecond);

void update_sharp(benchmark::State& state, int width, int height) {
    const platform::Page frames[2] = {title_page(100), title_page(101)};
    platform::SharpPageToArgb to_argb(width, height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    const size_t pitch = static_cast<size_t>(width) * sizeof(uint32_t);
    platform::Page shown = frames[0];
    to_argb.write(shown, pixels.data(), pitch);
    std::vector<platform::PixelRect> bands;
    bands.reserve(kScreenHeight);
    int next = 1;
    for (auto _ : state) {
        bands.clear();
        to_argb.update(frames[next], shown, pixels.data(), pitch, bands);
        next ^= 1;
        benchmark::ClobberMemory();
    }
    long area = 0;
    for (const platform::PixelRect& band : bands) area += static_cast<long>(band.w) * band.h;
    state.counters["band_pixels"] = static_cast<double>(area);
}
BENCHMARK_CAPTURE(update_sharp, wide, 1229, 768)
    ->Name("sharp_page/1229x768/title_update")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(update_sharp, tall, 1024, 768)
    ->Name("sharp_page/1024x768/title_update")
    ->Unit(benchmark::kMicrosecond);

// The floor of the scaled conversion: a memcpy of as many bytes.
void memcpy_scaled_texture(benchmark::State& state, size_t factor) {
    const size_t bytes = kTextureBytes * factor * factor;
    std::vector<uint8_t> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK_CAPTURE(memcpy_scaled_texture, x2, 2)->Name("floor/memcpy_texture_scaled/2")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(memcpy_scaled_texture, x3, 3)->Name("floor/memcpy_texture_scaled/3")->Unit(benchmark::kMicrosecond);

#ifdef RENDA98_LIBRETRO_CORE
// A libretro core's retro_run in the tests' frontend (which reads a picture
// only when asked): the game's core on its title, and the floor core that
// fills and sends a 640 x 400 picture.
void retro_run(benchmark::State& state, const char* core) {
    test_frontend::Frontend frontend(core);
    if (!frontend.loaded()) {
        state.SkipWithError("the core did not load");
        return;
    }
    for (auto _ : state) frontend.run();
}
BENCHMARK_CAPTURE(retro_run, game, RENDA98_LIBRETRO_CORE)->Name("libretro/retro_run")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(retro_run, floor, RENDA98_FLOOR_CORE)->Name("floor/libretro_fill")->Unit(benchmark::kMicrosecond);
#endif

void memset_page(benchmark::State& state) {
    std::vector<uint8_t> page(kPageBytes);
    for (auto _ : state) {
        std::memset(page.data(), 0, page.size());
        benchmark::DoNotOptimize(page.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPageBytes));
}
BENCHMARK(memset_page)->Name("floor/memset_page");

// The page's own copy: what a headless flip copies, beside its clear.
void memcpy_page(benchmark::State& state) {
    std::vector<uint8_t> from(kPageBytes, 0x5A), to(kPageBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPageBytes));
}
BENCHMARK(memcpy_page)->Name("floor/memcpy_page");

void memcpy_texture(benchmark::State& state) {
    std::vector<uint8_t> from(kTextureBytes, 0x5A), to(kTextureBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextureBytes));
}
BENCHMARK(memcpy_texture)->Name("floor/memcpy_texture")->Unit(benchmark::kMicrosecond);

// Prints the usual table, and keeps each benchmark's median (its plain run
// when there are no repetitions) for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                                run.aggregate_unit == benchmark::kTime;
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single) {
                ns_[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void print_summary() const {
        if (!has("floor/memset_page") || !has("floor/memcpy_texture")) return;
        const double floor = ns("floor/memset_page") + ns("floor/memcpy_texture");
        std::printf(
            "\nSummary (medians; floor = memset of a page + memcpy of a 640 x 400 texture = %.2f us, the window's "
            "work; headless copies no texture)\n",
            floor / 1e3);
        std::printf("  %-34s %10s %12s\n", "figure", "time", "x floor");
        for (const char* scene : {"frame/title", "frame/level", "frame/charge", "frame/flight", "frame/retry"}) {
            if (has(scene)) std::printf("  %-34s %7.2f us %12.2f\n", scene, ns(scene) / 1e3, ns(scene) / floor);
        }
        if (has("frame/title") && has("page_to_argb")) {
            const double shown = ns("frame/title") + ns("page_to_argb");
            std::printf("  %-34s %7.2f us %12.2f\n", "frame/title + page_to_argb", shown / 1e3, shown / floor);
        }
        if (has("clearviewport")) {
            std::printf("  %-34s %7.2f us %12.2f x memset\n", "clearviewport", ns("clearviewport") / 1e3,
                        ns("clearviewport") / ns("floor/memset_page"));
        }
        if (has("page_to_argb")) {
            std::printf("  %-34s %7.2f us %12.2f x memcpy\n", "page_to_argb", ns("page_to_argb") / 1e3,
                        ns("page_to_argb") / ns("floor/memcpy_texture"));
        }
        for (const char* factor : {"2", "3"}) {
            const std::string scaled = std::string("page_to_argb_scaled/") + factor;
            const std::string copy = std::string("floor/memcpy_texture_scaled/") + factor;
            if (has(scaled) && has(copy)) {
                std::printf("  %-34s %7.2f us %12.2f x memcpy\n", scaled.c_str(), ns(scaled) / 1e3,
                            ns(scaled) / ns(copy));
            }
        }
        if (has("page_to_argb_scaled/2/title_update") && has("page_to_argb_scaled/2")) {
            std::printf("  %-34s %7.2f us %12.2f x the whole page\n", "page_to_argb_scaled/2/title_update",
                        ns("page_to_argb_scaled/2/title_update") / 1e3,
                        ns("page_to_argb_scaled/2/title_update") / ns("page_to_argb_scaled/2"));
        }
        if (has("tall_page/2/title_update") && has("page_to_argb_scaled/2/title_update")) {
            const double ratio = ns("tall_page/2/title_update") / ns("page_to_argb_scaled/2/title_update");
            // The conversion alone; the picture's whole cost, with the X
            // server's, is figures.sh's window runs.
            std::printf("  %-34s %7.2f us %12.2f x the 1:1 update\n", "tall_page/2/title_update",
                        ns("tall_page/2/title_update") / 1e3, ratio);
        }
        if (has("floor/memcpy_page")) {
            // Headless, a frame's least work is clearing its page and copying
            // it out: the page's own floor.
            const double page_floor = ns("floor/memset_page") + ns("floor/memcpy_page");
            std::printf(
                "\nHeadless, beside the page's own clear and copy (floor/memset_page + floor/memcpy_page = %.2f us, "
                "2 x 32,000 bytes):\n",
                page_floor / 1e3);
            const struct {
                const char* name;
                double target;
            } headless[] = {{"frame/title", 3}, {"frame/all_scenes", 2}};
            for (const auto& h : headless) {
                if (!has(h.name)) continue;
                const double ratio = ns(h.name) / page_floor;
                std::printf("  %-34s %7.2f us %12.2f x the page floor (target at most %.0f: %s)\n", h.name,
                            ns(h.name) / 1e3, ratio, h.target, ratio <= h.target ? "met" : "NOT MET");
            }
        }
        if (has("libretro/retro_run") && has("floor/libretro_fill")) {
            const double ratio = ns("libretro/retro_run") / ns("floor/libretro_fill");
            std::printf(
                "  %-34s %7.2f us %12.2f x a core that fills and sends its picture (%.2f us; target at most "
                "1.1: %s)\n",
                "libretro/retro_run", ns("libretro/retro_run") / 1e3, ratio, ns("floor/libretro_fill") / 1e3,
                ratio <= 1.1 ? "met" : "NOT MET");
        }
        if (has("frame/title")) {
            const bool met = ns("frame/title") <= 20e3 && ns("frame/title") <= 4 * floor;
            std::printf("Target: frame/title at most 20 us and at most 4 x floor: %s (%.0f frames/s)\n",
                        met ? "met" : "NOT MET", 1e9 / ns("frame/title"));
        }
    }

private:
    bool has(const std::string& name) const { return ns_.count(name) != 0; }
    double ns(const std::string& name) const { return ns_.at(name); }

    std::map<std::string, double> ns_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_summary();
    benchmark::Shutdown();
    return 0;
}
