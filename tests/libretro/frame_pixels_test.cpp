// The core's kept picture: after any page it is that page's pixels, converted
// only where they changed, and it says whether anything did.
#include "backends/libretro/frame_pixels.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

namespace platform {
namespace {

// Reports the lowest index at which the two differ as column,row, so index 641 of a 640-wide
// picture reads "pixel 1,1"; empty means equal. `got` must hold as many pixels as `want`.
std::string first_difference(const uint32_t* got, const XrgbFrame& want) {
    for (size_t i = 0; i < want.size(); ++i) {
        if (got[i] != want[i])
            return "pixel " + std::to_string(i % kScreenWidth) + "," + std::to_string(i / kScreenWidth);
    }
    return "";
}

TEST(XrgbPicture, IsEachPageShownAndSaysWhetherItChanged) {
    auto picture = std::make_unique<XrgbPicture>();
    auto want = std::make_unique<XrgbFrame>();
    // A fixed seed, so the scattered bytes are the same at every run.
    std::mt19937 rng(400);
    Page page;
    struct Step {
        const char* what;
        void (*change)(Page&, std::mt19937&);
        bool changes;
    };
    // The steps share one page and build on each other, so their order counts: "bytes set back"
    // changes nothing only because an earlier step already wrote 0x5A there.
    const Step steps[] = {
        {"the first page, blank", [](Page&, std::mt19937&) {}, true},
        {"the same again", [](Page&, std::mt19937&) {}, false},
        {"the top left pixel", [](Page& p, std::mt19937&) { p.row(0)[0] |= 0x80; }, true},
        {"the bottom right pixel", [](Page& p, std::mt19937&) { p.row(399)[79] |= 0x01; }, true},
        {"a byte in the middle of a row", [](Page& p, std::mt19937&) { p.row(200)[40] = 0x5A; }, true},
        {"a whole row", [](Page& p, std::mt19937&) { std::fill(p.row(17), p.row(18), 0xFF); }, true},
        {"bytes set back as they were", [](Page& p, std::mt19937&) { p.row(200)[40] = 0x5A; }, false},
        {"scattered bytes",
         [](Page& p, std::mt19937& r) {
             for (int i = 0; i < 300; ++i) p.bits[r() % p.bits.size()] ^= static_cast<uint8_t>(r());
         },
         true},
        {"everything cleared", [](Page& p, std::mt19937&) { p.clear(); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(page, rng);
        EXPECT_EQ(picture->show(page), step.changes);
        to_xrgb(page, *want);
        // Checked after the steps that report no change too, against a full conversion of the
        // page.
        ASSERT_EQ(first_difference(picture->pixels(), *want), "");
    }
    // A new game: the same page is converted and sent whole again.
    picture->forget();
    // The page is still the cleared one of the last step; without forget() this would be a repeat,
    // which show() answers with false.
    EXPECT_TRUE(picture->show(page));
}

}  // namespace
}  // namespace platform
