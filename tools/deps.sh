#!/bin/sh
# Installs the Debian packages a step needs, when any is missing: with
# apt-get as root, otherwise through sudo; without either it prints the one
# command to run.
#
#   tools/deps.sh build   what building and playing need
#   tools/deps.sh web     that, and emscripten for the browser build (whose
#                         build-time generators come from the native build)
#   tools/deps.sh test    that, and what the tests, the fuzzers and the
#                         benchmarks add, with the ARM64 cross build and its
#                         emulator (Debian's arm64 packages, multiarch), and
#                         Chromium with the browser tests' npm packages
#                         (tests/web/package-lock.json, through npm ci)
#   tools/deps.sh windows that, and the Windows cross build's: MinGW-w64,
#                         its zlib, and what building SDL2 and libpng from
#                         Debian's sources takes (dpkg-dev)
#   tools/deps.sh deb     what make deb adds to the build: Debian's
#                         packaging tools and lintian
#   tools/deps.sh deb-check  what make deb-check adds to that: debootstrap
set -eu

build="g++ make cmake pkg-config libfreetype-dev libpng-dev zlib1g-dev libsdl2-dev libwayland-dev xfonts-shinonome gettext mandoc"
test="$build libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool time
x11-apps x11-utils libx11-dev libxtst-dev wayland-protocols sway grim retroarch clang libclang-rt-14-dev libmpfr-dev clang-format
g++-aarch64-linux-gnu qemu-user libpng-dev:arm64 desktop-file-utils appstream locales openbox man-db ninja-build"
web="$build emscripten terser python3"
windows="$build g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev"
test="$test g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev wine wine64 zip unzip"
test="$test emscripten terser python3 chromium nodejs"
deb="$build debhelper dpkg-dev lintian"
deb_check="$deb debootstrap"

case "${1:-test}" in
    build) packages=$build ;;
    web) packages=$web ;;
    windows) packages=$windows ;;
    test) packages=$test ;;
    deb) packages=$deb ;;
    deb-check) packages=$deb_check ;;
    *) echo "usage: tools/deps.sh build|web|windows|test|deb|deb-check" >&2; exit 2 ;;
esac

# The browser tests' npm packages, exactly as locked, when they are not
# installed yet or the lock file changed since.
web_tests=$(dirname "$0")/../tests/web
npm_packages() {
    [ "${1:-test}" = test ] || return 0
    installed=$web_tests/node_modules/.package-lock.json
    if [ ! -f "$installed" ] || [ "$web_tests/package-lock.json" -nt "$installed" ]; then
        echo "deps: installing the browser tests' npm packages (npm ci)"
        npm ci --prefix "$web_tests" --ignore-scripts --no-audit --no-fund
    fi
}

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
# Node's own package manager may come with Node itself.
if [ "${1:-test}" = test ] && ! command -v npm >/dev/null 2>&1; then
    missing="$missing npm"
fi
if [ -z "$missing" ]; then
    npm_packages "${1:-test}"
    exit 0
fi

# Debian's arm64 packages install once the system knows that architecture.
add_arm64=false
case "$missing" in
    *:arm64*) dpkg --print-foreign-architectures | grep -qx arm64 || add_arm64=true ;;
esac
if [ "$(id -u)" -eq 0 ]; then
    run=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    run="sudo"
else
    echo "deps: missing packages; install them with:" >&2
    if [ "$add_arm64" = true ]; then
        echo "  sudo dpkg --add-architecture arm64 && sudo apt-get update" >&2
    fi
    echo "  sudo apt-get install -y --no-install-recommends$missing" >&2
    exit 1
fi
echo "deps: installing$missing"
export DEBIAN_FRONTEND=noninteractive
[ "$add_arm64" = true ] && $run dpkg --add-architecture arm64
# Another apt at work (an install in another terminal) is waited for.
lock_wait="-o DPkg::Lock::Timeout=600"
# shellcheck disable=SC2086
$run apt-get $lock_wait update -qq
# shellcheck disable=SC2086
$run apt-get $lock_wait install -y -qq --no-install-recommends $missing
npm_packages "${1:-test}"
