/*
 * Loads, searches and closes a library through the dl calls.
 */
#include <dlfcn.h>

#include "shared_library.hpp"

namespace test_frontend {

void* open_library(const std::string& path, std::string& error) {
    // RTLD_NOW makes an unresolved function fail here, not at its first call.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) error = std::string("dlopen: ") + dlerror();
    return library;
}

void* library_symbol(void* library, const char* name) { return dlsym(library, name); }

void close_library(void* library) { dlclose(library); }

}  // namespace test_frontend
