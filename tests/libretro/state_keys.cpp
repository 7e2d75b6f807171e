// The key script of a saved state of the core, as a frontend keeps it (the
// state's bytes somewhere in the file), for a test to play it headless: a
// first line "# frame N", the frame it was saved after, then the keys it
// holds.
//
//   state_keys FILE
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/state_file.hpp"
#include "formats/keyscript.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: state_keys FILE\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string magic = "RENDA98S";
    const auto found = std::search(file.begin(), file.end(), magic.begin(), magic.end());
    if (found == file.end()) {
        std::fprintf(stderr, "%s holds no state of the core\n", argv[1]);
        return 1;
    }
    std::span<const uint8_t> bytes(&*found, static_cast<size_t>(file.end() - found));
    const uint32_t size = bytes[12] | bytes[13] << 8 | bytes[14] << 16 | static_cast<uint32_t>(bytes[15]) << 24;
    platform::state_file::Parsed parsed;
    std::string error;
    if (size > bytes.size() || !platform::state_file::parse(bytes.first(size), RENDA98_VERSION, parsed, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const auto& h = parsed.header;
    std::printf("# frame %llu\n", static_cast<unsigned long long>(h.frame));
    for (size_t i = 0; i < size_t{h.taken} + h.pending; ++i) {
        const platform::state_file::Event e = parsed.event(i);
        if (!e.release_all) std::printf("%s\n", platform::script_line(e.scripted).c_str());
    }
    return 0;
}
