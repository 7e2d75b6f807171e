// Every message on stderr goes through report(), which prefixes it, shows
// what a terminal would not, and takes a message already in the player's
// language: nothing else in the program writes to stderr.
#include "messages/report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "harness.hpp"

namespace {

namespace fs = std::filesystem;

TEST(Report, NothingButReportWritesOnStderr) {
    // Ways C and C++ write on stderr (the sources are clang-formatted: one
    // spelling each), and the program's name written by hand.
    const std::string_view writes_stderr[] = {"(stderr",   ", stderr", "stderr)",    "std::cerr",
                                              "std::clog", "perror(",  "\"renda98: "};
    const fs::path sources = fs::path(RENDA98_SOURCE_DIR) / "src";
    const fs::path reporter = sources / "messages" / "report.cpp";
    std::vector<std::string> found;
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".hpp") continue;
        ++files;
        if (entry.path() == reporter) continue;
        const std::vector<std::string> lines = harness::split_lines(harness::slurp(entry.path()));
        for (size_t i = 0; i < lines.size(); ++i) {
            const bool comment = lines[i].find_first_not_of(' ') != std::string::npos &&
                                 lines[i].compare(lines[i].find_first_not_of(' '), 2, "//") == 0;
            if (!comment && std::any_of(std::begin(writes_stderr), std::end(writes_stderr), [&](std::string_view way) {
                    return lines[i].find(way) != std::string::npos;
                })) {
                found.push_back(fs::relative(entry.path(), sources).string() + ":" + std::to_string(i + 1) + ": " +
                                lines[i]);
            }
        }
    }
    EXPECT_GT(files, 50u) << "the sources were not found";
    EXPECT_TRUE(found.empty()) << testing::PrintToString(found);
}

TEST(Report, OneLineUnderTheProgramsName) {
    testing::internal::CaptureStderr();
    platform::report(std::string("a \x1b[31mred\0 word", 16));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "renda98: a \\x1b[31mred\\x00 word\n");
}

}  // namespace
