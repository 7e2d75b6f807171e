#!/bin/sh
# The Windows build's libraries, SDL2 and libpng, cross-built with MinGW-w64
# from Debian's own source packages, once: they are kept in FOLDER (the
# Windows build's deps/) and built again only when the versions below change.
# The sources come through apt-get source from a sources file of this
# build's own (FOLDER/apt), so the system's apt setup is left as it is.
# zlib is Debian's libz-mingw-w64-dev.
#
#   tools/windows_deps.sh FOLDER JOBS
set -eu

# The versions of bookworm's source packages (libpng's as its security
# update has it, the same as the Linux build's libpng-dev).
sdl2_version=2.26.5+dfsg-1
png_version=1.6.39-2+deb12u6

folder=$1
jobs=${2:-2}
toolchain=$(cd "$(dirname "$0")/.." && pwd)/cmake/x86_64-w64-mingw32.cmake
prefix=$folder/prefix
stamp=$prefix/versions
wanted="libsdl2=$sdl2_version libpng1.6=$png_version"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    exit 0
fi

rm -rf "$folder"
mkdir -p "$folder/apt/lists/partial" "$folder/apt/cache/archives/partial" "$folder/src" "$prefix"
folder=$(cd "$folder" && pwd)
prefix=$folder/prefix
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$folder/apt/sources.list" <<SOURCES
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
SOURCES
apt_own="-o Dir::Etc::SourceList=$folder/apt/sources.list -o Dir::Etc::SourceParts=/dev/null
  -o Dir::State::Lists=$folder/apt/lists -o Dir::Cache=$folder/apt/cache -o Debug::NoLocking=1
  -o APT::Sandbox::User=$(id -un)"
echo "windows deps: the sources of $wanted"
# shellcheck disable=SC2086
apt-get $apt_own -qq update
# shellcheck disable=SC2086
if ! (cd "$folder/src" && apt-get $apt_own -qq source libsdl2="$sdl2_version" libpng1.6="$png_version" >/dev/null); then
    echo "windows deps: bookworm no longer has $wanted; set the versions it has in tools/windows_deps.sh" >&2
    exit 1
fi

echo "windows deps: building SDL2 $sdl2_version"
cmake -S "$folder/src/libsdl2-${sdl2_version%-*}" -B "$folder/build-sdl2" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    >"$folder/build-sdl2.log"
cmake --build "$folder/build-sdl2" -j "$jobs" >>"$folder/build-sdl2.log"
cmake --install "$folder/build-sdl2" >>"$folder/build-sdl2.log"

echo "windows deps: building libpng $png_version"
cmake -S "$folder/src/libpng1.6-${png_version%%-*}" -B "$folder/build-png" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF >"$folder/build-png.log"
cmake --build "$folder/build-png" -j "$jobs" >>"$folder/build-png.log"
cmake --install "$folder/build-png" >>"$folder/build-png.log"
echo "$wanted" >"$stamp"
