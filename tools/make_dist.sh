#!/bin/sh
# The downloads, each named with the version, into OUT (make dist: dist/):
#   renda98-VERSION-windows-x86_64.zip          the game for Windows, its demos, a README, LICENSE
#   renda98-VERSION-web.zip                     the page, for any static web host
#   renda98_libretro-VERSION-linux-x86_64.zip   the libretro core and its info file
#   renda98_libretro-VERSION-windows-x86_64.zip the same for Windows
#   renda98-VERSION.tar.gz                      the source, as committed (git archive)
#   the two Debian packages (make deb), and SHA256SUMS of them all.
# With `windows` or `web`, that zip alone (make test plays each).
#
#   tools/make_dist.sh OUT [all|windows|web]
# The builds it packs: WINDOWS_BUILD, WEB_SITE, LIBRETRO_BUILD (the
# Makefile's folders).
set -eu

cd "$(dirname "$0")/.."
out=$1
what=${2:-all}
windows=${WINDOWS_BUILD:-build-windows}
site=${WEB_SITE:-build-web}
libretro=${LIBRETRO_BUILD:-build-libretro}
version=$(sed -n 's/^project(renda98 VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "make dist: no version in CMakeLists.txt" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
stage=$out/stage
rm -rf "$stage"

# pack NAME FILE...: NAME.zip holding the files in a folder NAME; a folder
# among them goes in whole, under its own name.
pack() {
    name=$1
    shift
    mkdir -p "$stage/$name"
    cp -R "$@" "$stage/$name/"
    # The programs without their symbols: a player has no use for them.
    for program in "$stage/$name"/*.exe "$stage/$name"/*.dll; do
        [ -f "$program" ] && x86_64-w64-mingw32-strip --strip-unneeded "$program"
    done
    for program in "$stage/$name"/*.so; do
        [ -f "$program" ] && strip --strip-unneeded "$program"
    done
    rm -f "$out/$name.zip"
    (cd "$stage" && zip -q -r -X "$out/$name.zip" "$name")
    echo "make dist: $out/$name.zip"
}

if [ "$what" != web ]; then
    mkdir -p "$stage/demos"
    cp demos/*.keys "$stage/demos/"
    cp data/release/README-windows.txt "$stage/README.txt"
    pack "renda98-$version-windows-x86_64" "$windows/renda98.exe" "$stage/demos" "$stage/README.txt" LICENSE
    [ "$what" = windows ] && { rm -rf "$stage"; exit 0; }
fi

mkdir -p "$stage/web"
cp -R "$site"/. "$stage/web/"
cp data/release/README-web.txt "$stage/web/README.txt"
cp LICENSE "$stage/web/"
(cd "$stage" && mv web "renda98-$version-web" && rm -f "$out/renda98-$version-web.zip" &&
    zip -q -r -X "$out/renda98-$version-web.zip" "renda98-$version-web")
echo "make dist: $out/renda98-$version-web.zip"
[ "$what" = web ] && { rm -rf "$stage"; exit 0; }
pack "renda98_libretro-$version-linux-x86_64" "$libretro/renda98_libretro.so" "$libretro/renda98_libretro.info" LICENSE
pack "renda98_libretro-$version-windows-x86_64" "$windows/renda98_libretro.dll" "$windows/renda98_libretro.info" LICENSE

git archive --format=tar.gz --prefix="renda98-$version/" -o "$out/renda98-$version.tar.gz" HEAD
echo "make dist: $out/renda98-$version.tar.gz"
rm -rf "$stage"
(cd "$out" && sha256sum ./*.zip ./*.deb ./*.tar.gz | sed 's| \./| |' >SHA256SUMS)
echo "make dist: $out/SHA256SUMS"
