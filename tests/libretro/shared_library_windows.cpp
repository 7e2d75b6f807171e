/*
 * Loads, searches and frees a library through the Win32 module calls, its handle carried as a
 * plain pointer.
 */
#include <windows.h>

#include "shared_library.hpp"

namespace test_frontend {

void* open_library(const std::string& path, std::string& error) {
    HMODULE library = LoadLibraryA(path.c_str());
    // The reason is the bare Windows error number; on success `error` stays as it was.
    if (library == nullptr) error = "LoadLibrary: error " + std::to_string(GetLastError());
    return reinterpret_cast<void*>(library);
}

void* library_symbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void close_library(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace test_frontend
