// libFuzzer target: the key-script parser on arbitrary bytes.
#include <cstdio>
#include <cstdlib>

#include "keyscript_check.hpp"

// A failed check prints its message and aborts, which libFuzzer records as a crash; 0 means the
// input was handled and held no failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = fuzzcheck::check_keyscript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "key script check failed: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
