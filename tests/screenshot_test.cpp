/*
 * Saves pages as numbered PNG files in a temporary directory and checks the returned path or error
 * against what is on disk.
 */
#include "backends/window/screenshot.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "harness.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

class ScreenshotTest : public testing::Test {
protected:
    std::string read(const std::string& name) { return harness::slurp(dir_ / name); }

    // Must stay declared before dir_, which binds to its path as the fixture is constructed.
    harness::TempDir temp_;
    const fs::path& dir_ = temp_.path();
};

TEST_F(ScreenshotTest, EachShotTakesTheNextFreeNameAndLeavesOthersAlone) {
    // Number 2 is taken beforehand, so the two shots must get 1 and then 3.
    std::ofstream(dir_ / "renda98-0002.png") << "an earlier shot";
    Page page;
    plot(page, 3, 4);

    const Screenshot first = save_screenshot(page, dir_.string());
    ASSERT_TRUE(first.saved) << first.error;
    EXPECT_EQ(first.path, (dir_ / "renda98-0001.png").string());
    const Screenshot second = save_screenshot(page, dir_.string());
    ASSERT_TRUE(second.saved) << second.error;
    EXPECT_EQ(second.path, (dir_ / "renda98-0003.png").string());

    EXPECT_EQ(read("renda98-0002.png"), "an earlier shot");
    const std::string png = read("renda98-0001.png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Both shots are of the same page, so their bytes must not vary with name or time.
    EXPECT_EQ(read("renda98-0003.png"), png);
    // Nothing but the shots and the earlier file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
}

TEST_F(ScreenshotTest, UnwritableDirectorySaysWhy) {
    // The subdirectory is never created, so the first name tried, number 1, is the one in the
    // error.
    const Screenshot shot = save_screenshot(Page{}, (dir_ / "missing").string());
    EXPECT_FALSE(shot.saved);
    EXPECT_NE(shot.error.find("missing/renda98-0001.png"), std::string::npos) << shot.error;
}

}  // namespace
}  // namespace platform
