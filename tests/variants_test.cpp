// Whole games whose numbers sit close to a rounding edge: the power fixed at
// many frames of the gauge's swing, a few hits in either mode at different
// rhythms. Each trace is kept as a digest of the x87 build's trace, so a
// build whose reals are not the x87's extended ones to the last bit (a
// 113-bit or a 53-bit long double drifts a pixel here and there) fails here
// on any CPU.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "harness.hpp"
#include "variant_games.hpp"

namespace {

using namespace variant_games;

uint64_t fnv1a(const std::string& text) {
    uint64_t h = 0xcbf29ce484222325;
    for (const unsigned char c : text) h = (h ^ c) * 0x100000001b3;
    return h;
}

// Where two traces part: the frame and both lines.
std::string first_difference(const std::string& got, const std::string& want) {
    const auto a = harness::split_lines(got), b = harness::split_lines(want);
    const std::string end = "(end of trace)";
    uint64_t frame = 0;
    for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
        const std::string& l = i < a.size() ? a[i] : end;
        const std::string& r = i < b.size() ? b[i] : end;
        if (l != r) {
            std::ostringstream where;
            where << "frame " << frame << ", line " << i + 1 << ":\n  this build: " << l << "\n  reference:  " << r;
            return where.str();
        }
        if (l.starts_with("setactivepage")) ++frame;
    }
    return "no difference";
}

class PowerAndHits : public ::testing::TestWithParam<Variant> {};

TEST_P(PowerAndHits, TraceIsTheX87Ones) {
    const Variant& v = GetParam();
    const std::string script = key_script(v);
    const auto run = harness::run_game({"--headless", "--trace", "-"}, script);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(run.out.ends_with("closegraph\n"));
    const uint64_t digest = fnv1a(run.out);
    if (digest == v.digest) return;
    char row[160];
    std::snprintf(row, sizeof row, "{Mode::%s, %d, %d, %d, 0x%016llx}", v.mode == Mode::space ? "space" : "keypad",
                  v.power_frame, v.hits, v.every, static_cast<unsigned long long>(digest));
    std::string where;
    // Given an x87 build to compare with, say where the traces part.
    if (const char* reference = std::getenv("RENDA98_REFERENCE")) {
        where = first_difference(run.out, harness::run_binary(reference, {"--headless", "--trace", "-"}, script).out);
    }
    ADD_FAILURE() << "the trace is not the kept one\n"
                  << where << "\n(if the change is meant, the row is " << row << ")";
}

INSTANTIATE_TEST_SUITE_P(Variants, PowerAndHits, ::testing::ValuesIn(variants()),
                         [](const ::testing::TestParamInfo<Variant>& p) { return name_of(p.param); });

}  // namespace
