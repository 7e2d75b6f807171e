// The libretro core in a small frontend of the test's own: the demos played
// through it as keyboard callbacks, frame by frame, give every picture the
// headless program saves of the same frame, and the variant games every page
// the game core shows, and each ends where its trace ends; the RetroPad
// plays the window's pad keys.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/game_core.hpp"
#include "formats/keyscript.hpp"
#include "frontend.hpp"
#include "harness.hpp"
#include "script_keys.hpp"
#include "variant_games.hpp"

namespace {

using platform::Page;
using test_frontend::Frontend;
using test_frontend::Start;

const std::string kSource = RENDA98_SOURCE_DIR;

const std::string kCore = RENDA98_LIBRETRO_CORE;

// A key script's event as the frontend's keyboard delivers it.
void play_event(Frontend& frontend, const platform::ScriptedEvent& e) {
    const std::string fault = test_frontend::deliver(frontend, e);
    ASSERT_TRUE(fault.empty()) << fault;
}

Page read_page(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Page page;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << "cannot read " << path;
        return page;
    }
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> gray(PNG_IMAGE_SIZE(image));
    if (image.width != platform::kScreenWidth || image.height != platform::kScreenHeight ||
        !png_image_finish_read(&image, nullptr, gray.data(), 0, nullptr)) {
        ADD_FAILURE() << path << " is not a 640x400 page";
        png_image_free(&image);
        return page;
    }
    for (int y = 0; y < platform::kScreenHeight; ++y) {
        for (int x = 0; x < platform::kScreenWidth; ++x) {
            if (gray[static_cast<size_t>(y) * platform::kScreenWidth + x] != 0) {
                page.row(y)[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    return page;
}

struct HeadlessRun {
    uint64_t flips = 0;       // of the trace, which ends the run
    std::vector<Page> shown;  // shown[k]: the --snap k+1 of the run
};

// The headless program's run of `script` for up to `frames` flips: its
// trace's flips, and the snap of every flip.
HeadlessRun headless(const std::string& script, uint64_t frames) {
    HeadlessRun run;
    const std::string limit = std::to_string(frames);
    const auto traced = harness::run_game({"--headless", "--frames", limit, "--trace", "-"}, script);
    EXPECT_EQ(traced.status, 0) << traced.err;
    for (const std::string& line : harness::split_lines(traced.out)) run.flips += line.starts_with("setactivepage");
    harness::TempDir dir;
    std::vector<std::string> args{"--headless", "--frames", limit};
    for (uint64_t k = 1; k <= run.flips; ++k) {
        args.push_back("--snap");
        args.push_back(std::to_string(k) + ":" + dir / (std::to_string(k) + ".png"));
    }
    const auto snapped = harness::run_game(args, script);
    EXPECT_EQ(snapped.status, 0) << snapped.err;
    for (uint64_t k = 1; k <= run.flips; ++k) run.shown.push_back(read_page(dir / (std::to_string(k) + ".png")));
    return run;
}

// The same from the game core played in this process: its trace's flips,
// and the page each flip shows (before the first step, the blank page flip 1
// shows; after step k, frame k's drawing, which flip k + 1 shows).
HeadlessRun core_run(const std::string& script) {
    HeadlessRun run;
    const platform::ParseResult parsed = platform::parse_keyscript(script);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    platform::GameCore core;
    core.trace().open_memory();
    core.input(parsed.events);
    run.shown.push_back(core.page());
    while (!core.ended()) {
        core.step();
        run.shown.push_back(core.page());
    }
    core.trace().flush();
    for (const std::string& line : harness::split_lines(core.trace().contents())) {
        run.flips += line.starts_with("setactivepage");
    }
    return run;
}

// Where two pages differ: the count of pixels and the first.
std::string difference(const Page& got, const Page& want) {
    int count = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < platform::kScreenHeight; ++y) {
        for (int x = 0; x < platform::kScreenWidth; ++x) {
            if (got.pixel(x, y) == want.pixel(x, y)) continue;
            if (count++ == 0) first_x = x, first_y = y;
        }
    }
    return std::to_string(count) + " pixels differ, the first at " + std::to_string(first_x) + "," +
           std::to_string(first_y);
}

// Plays `script` through the core, the events of flip n delivered before
// run n, and checks each run's picture against `want`'s page of the flip
// after it (the page that flip shows), the last one's, once the game has
// ended, against the page on show; with `start` the frontend's start (a
// frontend with no video callback gets no picture to check, and the game
// still ends where `want` ends).
// Returns the runs whose picture was the last one again.
uint64_t plays_as(const HeadlessRun& want, const std::string& script, Start start = {}) {
    EXPECT_GT(want.flips, 1u);
    const platform::ParseResult parsed = platform::parse_keyscript(script);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    Frontend frontend(kCore, {}, start);
    EXPECT_TRUE(frontend.loaded());
    if (want.flips < 2 || !parsed.error.empty() || !frontend.loaded()) return 0;
    size_t next = 0;
    for (uint64_t n = 1; n <= want.flips; ++n) {
        for (; next < parsed.events.size() && parsed.events[next].at.flip <= n; ++next) {
            play_event(frontend, parsed.events[next]);
        }
        frontend.run();
        if (!start.video) continue;
        const bool last = n == want.flips;
        const Page& shown = want.shown[last ? n - 1 : n];
        if (frontend.page().bits != shown.bits) {
            ADD_FAILURE() << "run " << n << " sends another picture than the page of flip " << (last ? n : n + 1)
                          << ": " << difference(frontend.page(), shown);
            return frontend.repeats();
        }
    }
    for (int past = 0; past < 3; ++past) frontend.run();
    EXPECT_EQ(frontend.shutdown_after(), want.flips) << "the core asks to shut down as the run ends";
    EXPECT_EQ(frontend.shutdowns(), 1u) << "the core asks to shut down once, not at every run after the end";
    EXPECT_TRUE(frontend.picture_faults().empty()) << frontend.picture_faults().front();
    EXPECT_EQ(frontend.audio_frames(), frontend.runs() * 800) << "48000 samples a second of sound at 60 frames";
    EXPECT_FALSE(frontend.audio_heard()) << "the sound is silence";
    return frontend.repeats();
}

TEST(LibretroCore, DescribesItselfToTheFrontend) {
    Frontend frontend(kCore);
    ASSERT_TRUE(frontend.loaded());
    EXPECT_STREQ(frontend.system_info().library_name, "renda98");
    EXPECT_FALSE(frontend.system_info().need_fullpath);
    EXPECT_TRUE(frontend.no_game()) << "it starts without content";
    EXPECT_TRUE(frontend.xrgb8888());
    EXPECT_TRUE(frontend.has_keyboard_callback());
    const retro_system_av_info av = frontend.av_info();
    EXPECT_EQ(av.geometry.base_width, 640u);
    EXPECT_EQ(av.geometry.base_height, 400u);
    EXPECT_EQ(av.geometry.max_width, 640u);
    EXPECT_EQ(av.geometry.max_height, 400u);
    EXPECT_EQ(av.timing.fps, 60.0);
    EXPECT_EQ(av.timing.sample_rate, 48000.0);
    const std::map<unsigned, std::string>& pad = frontend.pad_descriptions();
    for (const unsigned id : {RETRO_DEVICE_ID_JOYPAD_B, RETRO_DEVICE_ID_JOYPAD_A, RETRO_DEVICE_ID_JOYPAD_START,
                              RETRO_DEVICE_ID_JOYPAD_SELECT, RETRO_DEVICE_ID_JOYPAD_UP, RETRO_DEVICE_ID_JOYPAD_DOWN,
                              RETRO_DEVICE_ID_JOYPAD_L, RETRO_DEVICE_ID_JOYPAD_R}) {
        EXPECT_TRUE(pad.contains(id)) << "the RetroPad's button " << id << " is described";
    }
    EXPECT_EQ(pad.size(), 8u);
}

// The options through each interface a frontend may have: options v2 with
// the category, in English and, for a Japanese frontend, in Japanese; a
// frontend of version 1 gets them without the category, one of none (or one
// that does not answer) the variables of old. The key and the values are the
// same in every one, the first value the default.
TEST(LibretroCore, OptionsThroughTheNewestInterfaceTheFrontendHas) {
    const std::vector<std::pair<std::string, std::string>> kValues = {{"1:1", "1:1 (square pixels)"},
                                                                      {"4:3", "4:3 (as on a PC-98 monitor)"}};
    const std::vector<std::pair<std::string, std::string>> kJapaneseValues = {{"1:1", "1:1（正方形の画素）"},
                                                                              {"4:3", "4:3（PC-98 のモニターと同じ）"}};
    const std::string kDesc = "Aspect (4:3: pixels 1.2 times as tall, as on a PC-98 monitor)";
    const std::string kJapaneseDesc = "縦横比（4:3 は PC-98 のモニターのように画素を 1.2 倍縦長に）";
    struct Case {
        const char* name;
        int version;  // -1: no answer
        unsigned language;
        unsigned command;
        std::string variable;  // the variable of old, when it is that
    };
    const Case cases[] = {
        {"v2, English", 2, RETRO_LANGUAGE_ENGLISH, RETRO_ENVIRONMENT_SET_CORE_OPTIONS_V2_INTL, ""},
        {"v2, Japanese", 2, RETRO_LANGUAGE_JAPANESE, RETRO_ENVIRONMENT_SET_CORE_OPTIONS_V2_INTL, ""},
        {"v1, Japanese", 1, RETRO_LANGUAGE_JAPANESE, RETRO_ENVIRONMENT_SET_CORE_OPTIONS_INTL, ""},
        {"v0, English", 0, RETRO_LANGUAGE_ENGLISH, RETRO_ENVIRONMENT_SET_VARIABLES,
         "renda98_aspect=" + kDesc + "; 1:1|4:3"},
        {"no answer, Japanese", -1, RETRO_LANGUAGE_JAPANESE, RETRO_ENVIRONMENT_SET_VARIABLES,
         "renda98_aspect=" + kJapaneseDesc + "; 1:1|4:3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frontend frontend(kCore, {}, Start{.options_version = c.version, .language = c.language});
        const test_frontend::CoreOptions& options = frontend.core_options();
        EXPECT_EQ(options.command, c.command);
        if (!c.variable.empty()) {
            ASSERT_EQ(frontend.variables().size(), 1u);
            EXPECT_EQ(frontend.variables()[0], c.variable);
            continue;
        }
        EXPECT_TRUE(frontend.variables().empty()) << "the variables of old besides the newer interface";
        ASSERT_EQ(options.english.size(), 1u);
        const test_frontend::CoreOption& aspect = options.english[0];
        EXPECT_EQ(aspect.key, "renda98_aspect");
        EXPECT_EQ(aspect.desc, kDesc);
        EXPECT_EQ(aspect.values, kValues);
        EXPECT_EQ(aspect.default_value, "1:1");
        const bool v2 = c.version >= 2;
        if (v2) {
            EXPECT_EQ(aspect.desc_categorized, "Aspect");
            EXPECT_EQ(aspect.category, "picture");
            EXPECT_EQ(options.categories, (std::map<std::string, std::string>{{"picture", "Picture"}}));
        }
        if (c.language == RETRO_LANGUAGE_ENGLISH) {
            EXPECT_TRUE(options.local.empty()) << "the English options given again as the frontend's language";
            continue;
        }
        ASSERT_EQ(options.local.size(), 1u);
        const test_frontend::CoreOption& japanese = options.local[0];
        EXPECT_EQ(japanese.key, "renda98_aspect");
        EXPECT_EQ(japanese.desc, kJapaneseDesc);
        EXPECT_EQ(japanese.values, kJapaneseValues);
        if (v2) {
            EXPECT_EQ(japanese.desc_categorized, "縦横比");
            EXPECT_EQ(japanese.category, "picture");
            EXPECT_EQ(options.local_categories, (std::map<std::string, std::string>{{"picture", "画面"}}));
        }
    }
}

TEST(LibretroCore, AspectIsTheOptionsPixelShape) {
    struct Case {
        const char* value;  // null: the frontend has no answer
        float aspect;
    };
    for (const Case c : {Case{nullptr, 1.6f}, Case{"1:1", 1.6f}, Case{"4:3", 4.0f / 3.0f}}) {
        SCOPED_TRACE(c.value ? c.value : "no answer");
        std::map<std::string, std::string> options;
        if (c.value) options["renda98_aspect"] = c.value;
        Frontend frontend(kCore, options);
        EXPECT_FLOAT_EQ(frontend.av_info().geometry.aspect_ratio, c.aspect);
    }
    // Changed while the game runs: the frontend is told the new geometry.
    Frontend frontend(kCore, {{"renda98_aspect", "1:1"}});
    frontend.run();
    EXPECT_EQ(frontend.geometry_aspect(), 0.0f);
    frontend.change_option("renda98_aspect", "4:3");
    frontend.run();
    EXPECT_FLOAT_EQ(frontend.geometry_aspect(), 4.0f / 3.0f);
}

TEST(LibretroCore, PlaysTheDemosFrameForFrame) {
    for (const std::string name : {"space", "keypad"}) {
        SCOPED_TRACE(name);
        // The score stands still for many frames: the core sends those as
        // the last picture again.
        const std::string script = harness::slurp(kSource + "/demos/" + name + ".keys");
        EXPECT_GT(plays_as(headless(script, 1000000), script), 10u);
    }
}

// A frontend that gives no input callbacks plays on the keyboard alone, and
// one that gives no video callback gets no picture; the game runs as ever.
TEST(LibretroCore, PlaysWithoutTheInputOrTheVideoCallback) {
    const std::string script = harness::slurp(kSource + "/demos/space.keys");
    const HeadlessRun want = core_run(script);
    for (const Start start : {Start{.input = false}, Start{.video = false}}) {
        SCOPED_TRACE(start.input ? "no video callback" : "no input callbacks");
        plays_as(want, script, start);
    }
}

// A frontend may run the core with no game loaded: before the load, after
// a load that failed and after the unload. Nothing runs and nothing is
// sent then; a load after starts the game afresh.
TEST(LibretroCore, RunsNothingWithNoGameLoaded) {
    Page first;
    {
        Frontend frontend(kCore);
        frontend.run();
        first = frontend.page();
    }
    struct Case {
        const char* name;
        Start start;
        bool unload;  // unloaded after two runs of the game
    };
    for (const Case& c :
         {Case{"before the load", Start{.load = false}, false},
          Case{"after a failed load", Start{.pixel_format = false}, false}, Case{"after the unload", Start{}, true}}) {
        SCOPED_TRACE(c.name);
        Frontend frontend(kCore, {}, c.start);
        EXPECT_EQ(frontend.loaded(), c.start.load && c.start.pixel_format);
        if (c.unload) {
            frontend.run();
            frontend.run();
            frontend.unload();
        }
        const uint64_t pictures = frontend.pictures();
        frontend.key(true, RETROK_RETURN);
        for (int run = 0; run < 5; ++run) frontend.run();
        frontend.key(false, RETROK_RETURN);
        EXPECT_EQ(frontend.pictures(), pictures) << "a picture sent with no game loaded";
        EXPECT_EQ(frontend.shutdowns(), 0u);
        if (!c.start.pixel_format) continue;
        frontend.load();
        ASSERT_TRUE(frontend.loaded());
        frontend.run();
        EXPECT_EQ(frontend.pictures(), pictures + 1);
        EXPECT_EQ(frontend.page().bits, first.bits) << "the game's first frame: " << difference(frontend.page(), first);
    }
}

// The frontend's reset starts the game afresh, in the middle of a challenge
// as after the game has ended: the title again from its first frame, as a
// core just loaded shows it, and the game plays on to its end once more.
TEST(LibretroCore, ResetStartsTheGameAfresh) {
    std::vector<Page> first;  // a core just loaded: its first 60 pictures
    {
        Frontend fresh(kCore);
        for (int run = 0; run < 60; ++run) {
            fresh.run();
            first.push_back(fresh.page());
        }
    }
    const std::string script = harness::slurp(kSource + "/demos/space.keys");
    const platform::ParseResult parsed = platform::parse_keyscript(script);
    for (const uint64_t before : {uint64_t{400}, uint64_t{0}}) {
        SCOPED_TRACE(before == 0 ? "after the end" : "in the middle of a challenge");
        Frontend frontend(kCore);
        for (const platform::ScriptedEvent& e : parsed.events) {
            if (before != 0 && e.at.flip > before) break;
            while (frontend.runs() + 1 < e.at.flip) frontend.run();
            deliver(frontend, e);
        }
        while (before == 0 ? frontend.shutdowns() == 0 : frontend.runs() < before) frontend.run();
        const uint64_t shutdowns = frontend.shutdowns();
        frontend.reset();
        const uint64_t reset_at = frontend.runs();
        for (size_t run = 0; run < first.size(); ++run) {
            frontend.run();
            ASSERT_EQ(frontend.page().bits, first[run].bits)
                << "run " << run + 1 << " after the reset: " << difference(frontend.page(), first[run]);
        }
        EXPECT_EQ(frontend.shutdowns(), shutdowns) << "the game runs on after the reset";
        // The demo's keys (the first at flip 94) again: the game ends again,
        // and the core asks to shut down once more.
        for (const platform::ScriptedEvent& e : parsed.events) {
            while (frontend.runs() - reset_at + 1 < e.at.flip) frontend.run();
            deliver(frontend, e);
        }
        for (int run = 0; run < 1000 && frontend.shutdowns() == shutdowns; ++run) frontend.run();
        EXPECT_EQ(frontend.shutdowns(), shutdowns + 1) << "the game replayed after the reset ends";
    }
}

// Each pad button pressed before run 3 and let go before run 6 plays what
// its key does in a key script; the title and the gauge after it run on.
TEST(LibretroCore, RetroPadPlaysThePadKeys) {
    struct Case {
        unsigned id;
        const char* key;
    };
    const Case cases[] = {
        {RETRO_DEVICE_ID_JOYPAD_B, "space"},      {RETRO_DEVICE_ID_JOYPAD_A, "return"},
        {RETRO_DEVICE_ID_JOYPAD_START, "return"}, {RETRO_DEVICE_ID_JOYPAD_SELECT, "esc"},
        {RETRO_DEVICE_ID_JOYPAD_UP, "up"},        {RETRO_DEVICE_ID_JOYPAD_DOWN, "down"},
        {RETRO_DEVICE_ID_JOYPAD_L, "kp1"},        {RETRO_DEVICE_ID_JOYPAD_R, "kp2"},
    };
    constexpr uint64_t kFrames = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string script = std::string("3 down ") + c.key + "\n6 up " + c.key + "\n";
        const HeadlessRun want = headless(script, kFrames);
        Frontend frontend(kCore);
        for (uint64_t n = 1; n < kFrames; ++n) {
            if (n == 3 || n == 6) frontend.pad(c.id, n == 3);
            frontend.run();
            ASSERT_EQ(frontend.page().bits, want.shown[n].bits)
                << "run " << n << ": " << difference(frontend.page(), want.shown[n]);
        }
    }
}

// A key held on the keyboard and on the pad at once (RetroArch binds
// keyboard keys to the RetroPad too) is one press: cursor down switches the
// mode once, not back again.
TEST(LibretroCore, KeyOnKeyboardAndPadIsOnePress) {
    constexpr uint64_t kFrames = 30;
    const HeadlessRun want = headless("3 down down\n6 up down\n", kFrames);
    Frontend frontend(kCore);
    for (uint64_t n = 1; n < kFrames; ++n) {
        if (n == 3 || n == 6) {
            frontend.key(n == 3, RETROK_DOWN);
            frontend.pad(RETRO_DEVICE_ID_JOYPAD_DOWN, n == 3);
        }
        frontend.run();
        ASSERT_EQ(frontend.page().bits, want.shown[n].bits)
            << "run " << n << ": " << difference(frontend.page(), want.shown[n]);
    }
}

// The pad read whole in one call a frame, where the frontend offers it, and
// button by button where it does not: a game hammered at random on the pad
// plays alike both ways, picture for picture and to the same state.
TEST(LibretroCore, PadReadWholeOrButtonByButtonPlaysAlike) {
    constexpr uint64_t kFrames = 1500;
    const unsigned kButtons[] = {RETRO_DEVICE_ID_JOYPAD_B,  RETRO_DEVICE_ID_JOYPAD_A,    RETRO_DEVICE_ID_JOYPAD_START,
                                 RETRO_DEVICE_ID_JOYPAD_UP, RETRO_DEVICE_ID_JOYPAD_DOWN, RETRO_DEVICE_ID_JOYPAD_L,
                                 RETRO_DEVICE_ID_JOYPAD_R};
    struct Played {
        std::vector<Page> pages;
        std::vector<uint8_t> state;
    };
    const auto play = [&](bool bitmasks) {
        Played played;
        Frontend frontend(kCore, {}, Start{.bitmasks = bitmasks});
        std::mt19937 random(98);
        std::uniform_int_distribution<size_t> pick(0, std::size(kButtons) - 1);
        for (uint64_t n = 1; n <= kFrames; ++n) {
            // A button goes down or up every other frame or so.
            if (random() % 2 == 0) frontend.pad(kButtons[pick(random)], random() % 2 == 0);
            frontend.run();
            EXPECT_EQ(frontend.input_calls(), bitmasks ? 1u : 8u) << "run " << n;
            played.pages.push_back(frontend.page());
        }
        EXPECT_TRUE(frontend.serialize(played.state));
        return played;
    };
    const Played whole = play(true);
    const Played each = play(false);
    ASSERT_EQ(whole.pages.size(), each.pages.size());
    for (size_t n = 0; n < whole.pages.size(); ++n) {
        ASSERT_EQ(whole.pages[n].bits, each.pages[n].bits)
            << "run " << n + 1 << ": " << difference(whole.pages[n], each.pages[n]);
    }
    EXPECT_EQ(whole.state, each.state) << "the key events of the run and the frame reached";
    EXPECT_NE(whole.pages.front().bits, whole.pages.back().bits) << "the pad played nothing";
}

class LibretroVariants : public ::testing::TestWithParam<variant_games::Variant> {};

// Against the game core played in this process, which the demos check
// against the headless program.
TEST_P(LibretroVariants, PlayFrameForFrame) {
    const std::string script = variant_games::key_script(GetParam());
    plays_as(core_run(script), script);
}

INSTANTIATE_TEST_SUITE_P(Variants, LibretroVariants, ::testing::ValuesIn(variant_games::variants()),
                         [](const auto& p) { return variant_games::name_of(p.param); });

// Save states. A key script played through the frontend from run `from`
// on, each run's picture checked against `want` as plays_as checks it.
void play_from(Frontend& frontend, const platform::ParseResult& parsed, const HeadlessRun& want, uint64_t from,
               uint64_t to, const char* how) {
    // Those of flips up to from - 1 came before the runs up to it (those of
    // flip 0 too before run 1).
    size_t next = 0;
    while (from > 1 && next < parsed.events.size() && parsed.events[next].at.flip < from) ++next;
    for (uint64_t n = from; n <= to; ++n) {
        for (; next < parsed.events.size() && parsed.events[next].at.flip <= n; ++next) {
            deliver(frontend, parsed.events[next]);
        }
        frontend.run();
        const bool last = n == want.flips;
        const Page& shown = want.shown[last ? n - 1 : n];
        ASSERT_EQ(frontend.page().bits, shown.bits)
            << how << ": run " << n << ": " << difference(frontend.page(), shown);
    }
}

// Whether some key of the script is held after run n (its events up to flip
// n delivered).
bool key_held_after(const platform::ParseResult& parsed, uint64_t n) {
    std::map<int16_t, bool> held;
    for (const platform::ScriptedEvent& e : parsed.events) {
        if (e.at.flip > n) break;
        if (e.event.kind != platform::KeyEvent::Kind::chr)
            held[e.event.scan] = e.event.kind == platform::KeyEvent::Kind::down;
    }
    return std::any_of(held.begin(), held.end(), [](const auto& h) { return h.second; });
}

class LibretroStates : public ::testing::TestWithParam<variant_games::Variant> {};

// A state saved at a frame picked at random (one with no key held, as a new
// frontend starts with none) loads back into the same core after runs ahead
// with another key, and into a new core, and each plays on with the
// pictures of the run never interrupted.
TEST_P(LibretroStates, LoadIntoTheSameCoreAndANewOneAndPlayOnAsThrough) {
    const variant_games::Variant& v = GetParam();
    const std::string script = variant_games::key_script(v);
    const platform::ParseResult parsed = platform::parse_keyscript(script);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    const HeadlessRun want = core_run(script);
    std::mt19937 random(static_cast<unsigned>(v.power_frame * 7 + v.hits * 13 + v.every));
    uint64_t at = 0;
    do at = std::uniform_int_distribution<uint64_t>(2, want.flips - 2)(random);
    while (key_held_after(parsed, at));
    SCOPED_TRACE(testing::Message() << "saved after run " << at);
    std::vector<uint8_t> state;
    {
        Frontend frontend(kCore);
        ASSERT_NO_FATAL_FAILURE(play_from(frontend, parsed, want, 1, at, "before the save"));
        ASSERT_TRUE(frontend.serialize(state));
        EXPECT_EQ(state.size(), frontend.serialize_size());
        frontend.key(true, RETROK_SPACE);
        frontend.run();
        frontend.key(false, RETROK_SPACE);
        frontend.run();
        frontend.run();
        ASSERT_TRUE(frontend.unserialize(state));
        ASSERT_NO_FATAL_FAILURE(play_from(frontend, parsed, want, at + 1, want.flips, "the same core"));
    }
    Frontend fresh(kCore);
    ASSERT_TRUE(fresh.unserialize(state));
    ASSERT_NO_FATAL_FAILURE(play_from(fresh, parsed, want, at + 1, want.flips, "a new core"));
    EXPECT_EQ(fresh.shutdown_after(), want.flips - at) << "the core asks to shut down as the run ends";
}

INSTANTIATE_TEST_SUITE_P(Variants, LibretroStates, ::testing::ValuesIn(variant_games::variants()),
                         [](const auto& p) { return variant_games::name_of(p.param); });

// The size of a state is the same all through the run; a damaged one is
// refused and the game plays on as if it had not come.
TEST(LibretroCore, DamagedStatesAreRefused) {
    const std::string script = harness::slurp(kSource + "/demos/space.keys");
    const platform::ParseResult parsed = platform::parse_keyscript(script);
    Frontend frontend(kCore);
    const size_t size = frontend.serialize_size();
    EXPECT_GT(size, 0u);
    for (const platform::ScriptedEvent& e : parsed.events) {
        if (e.at.flip > 400) break;
        while (frontend.runs() + 1 < e.at.flip) frontend.run();
        deliver(frontend, e);
    }
    EXPECT_EQ(frontend.serialize_size(), size);
    std::vector<uint8_t> good;
    ASSERT_TRUE(frontend.serialize(good));
    std::vector<uint8_t> small(1000);
    EXPECT_FALSE(frontend.unserialize(small)) << "zeros";
    struct Case {
        const char* what;
        size_t at;  // the byte changed, or the size cut to
        bool cut;
    };
    const Case cases[] = {
        {"a byte of the header", 50, false},
        {"a byte of a key event", 100, false},
        {"a byte after the state's end", size - 1, false},
        {"cut short", 90, true},
        {"cut in the header", 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        if (c.cut)
            bad.resize(c.at);
        else
            bad[c.at] ^= 0x20;
        std::vector<uint8_t> before;
        ASSERT_TRUE(frontend.serialize(before));
        EXPECT_FALSE(frontend.unserialize(bad));
        std::vector<uint8_t> after;
        ASSERT_TRUE(frontend.serialize(after));
        EXPECT_EQ(after, before) << "the game is as it was";
        frontend.run();
    }
    ASSERT_TRUE(frontend.unserialize(good));
}

}  // namespace
