#!/bin/sh
# Installs the Debian packages that building, testing and playing need, when
# any is missing: with apt-get as root, otherwise through sudo.
set -eu

packages="g++ make cmake pkg-config libfreetype-dev libpng-dev zlib1g-dev libsdl2-dev
libgtest-dev libgmock-dev libbenchmark-dev xfonts-shinonome xvfb xdotool time
x11-apps x11-utils libx11-dev clang libclang-rt-14-dev"

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

echo "deps: installing$missing"
if [ "$(id -u)" -eq 0 ]; then
    run=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    run="sudo"
else
    echo "deps: missing packages; install them with:" >&2
    echo "  sudo apt-get install -y$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$run apt-get update -qq
# shellcheck disable=SC2086
$run apt-get install -y -qq --no-install-recommends $missing
