// The sources' folders depend one way: no folder includes a header of a
// folder that, through any others, includes one of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder of a header or source under src/: its first part, the
// backends' second too ("backends/web").
std::string folder_of(const std::string& path) {
    const size_t first = path.find('/');
    if (first == std::string::npos) return {};
    if (path.substr(0, first) != "backends") return path.substr(0, first);
    const size_t second = path.find('/', first + 1);
    return second == std::string::npos ? std::string() : path.substr(0, second);
}

std::map<std::string, std::set<std::string>> folder_includes() {
    const fs::path src = fs::path(RENDA98_SOURCE_DIR) / "src";
    std::map<std::string, std::set<std::string>> uses;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".hpp") continue;
        const std::string from = folder_of(fs::relative(entry.path(), src).generic_string());
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            if (!line.starts_with("#include \"")) continue;
            const std::string to = folder_of(line.substr(10, line.find('"', 10) - 10));
            if (!to.empty() && to != from) uses[from].insert(to);
        }
    }
    return uses;
}

// A way from `at` back to `start`, as folder names; empty when there is none.
std::vector<std::string> way_back(const std::map<std::string, std::set<std::string>>& uses, const std::string& start,
                                  const std::string& at, std::set<std::string>& seen) {
    const auto it = uses.find(at);
    if (it == uses.end()) return {};
    for (const std::string& next : it->second) {
        if (next == start) return {at, next};
        if (!seen.insert(next).second) continue;
        std::vector<std::string> way = way_back(uses, start, next, seen);
        if (!way.empty()) {
            way.insert(way.begin(), at);
            return way;
        }
    }
    return {};
}

TEST(SourceLayout, NoFolderIncludesItsWayBackToItself) {
    const auto uses = folder_includes();
    ASSERT_TRUE(uses.contains("program")) << "the sources were read";
    for (const auto& [folder, _] : uses) {
        std::set<std::string> seen;
        const std::vector<std::string> way = way_back(uses, folder, folder, seen);
        std::string shown;
        for (const std::string& f : way) shown += (shown.empty() ? "" : " -> ") + f;
        EXPECT_TRUE(way.empty()) << shown;
    }
}

}  // namespace
