// The C library's vsnprintf, written small: the page's module has this in
// place of musl's, whose printf family is most of a tenth of it. The same
// text for every conversion the program writes (d i u o x X c s p f F e E g
// G %, with flags, width, precision and length), numbers exact: a double's
// decimal digits worked out in whole, rounded once, ties to even, as musl
// and glibc round them. A long double prints at double precision, as
// emscripten's printf prints it.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace platform::os {

int small_vsnprintf(char* out, size_t size, const char* format, va_list args);

}  // namespace platform::os
