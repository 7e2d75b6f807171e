# Cross build for 64-bit Windows with Debian's MinGW-w64 (its POSIX threads
# flavour, for std::thread). Its long double is the x87's extended real, as
# on x86-64 Linux. SDL2 and libpng are the ones tools/windows_deps.sh builds
# into the Windows build's deps/prefix; the build's programs run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CMAKE_BINARY_DIR}/deps/prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config answers for the Windows libraries only (those in the build
# folder's deps/prefix), with what a static link of them needs. Set once: the
# compiler checks read this file again from folders of their own.
if(NOT "$ENV{PKG_CONFIG_LIBDIR}" MATCHES "/deps/prefix/")
  set(ENV{PKG_CONFIG_LIBDIR} ${CMAKE_BINARY_DIR}/deps/prefix/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig)
endif()
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)

# MinGW's own printf (C99's formats, the x87 long double), not the system's.
set(CMAKE_C_FLAGS_INIT -D__USE_MINGW_ANSI_STDIO=1)
set(CMAKE_CXX_FLAGS_INIT -D__USE_MINGW_ANSI_STDIO=1)
# Everything linked in: the program and the core need no MinGW DLL beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# The build's programs run under Debian's wine, in a wine prefix of the
# build's own (tools/wine_prefix.sh makes it), wine's own notes left out.
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all wine)
