// A key script played through a libretro core in the tests' frontend, the
// events of flip n delivered before run n, until the core asks to shut
// down: one line a run, with a digest of the picture it sent, and the run
// it asked to shut down after. The Windows build's core under wine must
// print what the Linux build's does (make test-windows).
//
//   retro_demo CORE KEYS
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>

#include "formats/keyscript.hpp"
#include "frontend.hpp"
#include "script_keys.hpp"

namespace {

// FNV-1a of the page's bits.
uint64_t digest(const platform::Page& page) {
    uint64_t hash = 14695981039346656037ull;
    for (const uint8_t byte : page.bits) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

int play(const char* core, const char* keys) {
    std::ifstream in(keys, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const platform::ParseResult script = platform::parse_keyscript(text.str());
    if (!in || !script.error.empty()) {
        std::fprintf(stderr, "retro_demo: %s: %s\n", keys, in ? script.error.c_str() : "cannot be read");
        return 2;
    }
    test_frontend::Frontend frontend(core);
    if (!frontend.loaded()) {
        std::fprintf(stderr, "retro_demo: the core did not start\n");
        return 1;
    }
    constexpr uint64_t kMostRuns = 1000000;
    size_t next = 0;
    for (uint64_t n = 1; n <= kMostRuns && frontend.shutdown_after() == 0; ++n) {
        for (; next < script.events.size() && script.events[next].at.flip <= n; ++next) {
            const std::string fault = test_frontend::deliver(frontend, script.events[next]);
            if (!fault.empty()) {
                std::fprintf(stderr, "retro_demo: %s\n", fault.c_str());
                return 1;
            }
        }
        frontend.run();
        std::printf("run %llu page %016llx\n", static_cast<unsigned long long>(n),
                    static_cast<unsigned long long>(digest(frontend.page())));
    }
    std::printf("shut down after run %llu, %zu faults in the pictures\n",
                static_cast<unsigned long long>(frontend.shutdown_after()), frontend.picture_faults().size());
    return frontend.shutdown_after() != 0 && frontend.picture_faults().empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: retro_demo CORE KEYS\n");
        return 2;
    }
    try {
        return play(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "retro_demo: %s\n", e.what());
        return 1;
    }
}
