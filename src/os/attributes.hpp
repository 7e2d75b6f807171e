// What the compiler is told about the program's functions where systems
// spell it differently.
#pragma once

// The compiler's checks of the program's own printf formats, which are C99's
// on every system: on Windows, MinGW's printf, not the system's own, whose
// formats differ (the build asks for MinGW's, __USE_MINGW_ANSI_STDIO).
#if defined(__MINGW32__)
#define RENDA98_PRINTF(string_index, first_to_check) __attribute__((format(gnu_printf, string_index, first_to_check)))
#else
#define RENDA98_PRINTF(string_index, first_to_check) __attribute__((format(printf, string_index, first_to_check)))
#endif

// A C function a shared library shows the program that loads it.
#if defined(_WIN32)
#define RENDA98_SHOWN extern "C" __declspec(dllexport)
#else
#define RENDA98_SHOWN extern "C" __attribute__((visibility("default")))
#endif
