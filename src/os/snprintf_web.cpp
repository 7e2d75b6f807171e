// The page's snprintf and vsnprintf: the small ones (small_printf.hpp) in
// place of musl's, linked into the page's program itself.
#include <cstdarg>
#include <cstddef>

#include "os/small_printf.hpp"

extern "C" int vsnprintf(char* out, size_t size, const char* format, va_list args) {
    return platform::os::small_vsnprintf(out, size, format, args);
}

extern "C" int snprintf(char* out, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = platform::os::small_vsnprintf(out, size, format, args);
    va_end(args);
    return n;
}
