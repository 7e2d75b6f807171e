// A core loaded as the system loads a shared library: dlopen on POSIX,
// LoadLibrary on Windows.
#pragma once

#include <string>

namespace test_frontend {

// The library at `path`; null, with the system's reason in `error`.
void* open_library(const std::string& path, std::string& error);
// The function `name` of the library; null when it has none.
void* library_symbol(void* library, const char* name);
void close_library(void* library);

}  // namespace test_frontend
