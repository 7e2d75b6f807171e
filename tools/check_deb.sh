#!/bin/sh
# Installs the package on a fresh, minimal Debian 12 and plays it there: a
# debootstrap --variant=minbase of bookworm in a temporary folder, apt-get
# install of the package alone (apt pulls what it depends on), then as a
# player with the usual PATH: renda98 on the PATH and in the menu, its
# --version, its help in Japanese, and both installed demos replayed headless
# to the traces kept of them. Fails when apt pulled in any build or test tool. Needs root (for
# debootstrap and chroot) and Debian's mirror.
#
#   tools/check_deb.sh dist/renda98_VERSION_ARCH.deb [MIRROR]
set -eu

[ $# -ge 1 ] || { echo "usage: tools/check_deb.sh PACKAGE.deb [MIRROR]" >&2; exit 2; }
deb=$(realpath "$1")
mirror=${2:-http://deb.debian.org/debian}
source=$(realpath "$(dirname "$0")/..")
[ "$(id -u)" -eq 0 ] || { echo "check_deb: debootstrap and chroot need root" >&2; exit 2; }

started=$(date +%s)
root=$(mktemp -d /var/tmp/renda98-deb-check-XXXXXX)
chmod 755 "$root"  # the new system's /, which its users must be able to enter
cleanup() {
    mountpoint -q "$root/proc" && umount "$root/proc"
    rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "check_deb: FAIL: $*" >&2; exit 1; }
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

echo "check_deb: debootstrap --variant=minbase bookworm from $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
    { tail -n 20 "$root.log" >&2; rm -f "$root.log"; fail "debootstrap failed"; }
rm -f "$root.log"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
# shellcheck disable=SC2016 # dpkg-query's own field, not the shell's
in_root dpkg-query -W -f='${Package}\n' | sort >"$root/tmp/before"
echo "check_deb: a fresh Debian $(cat "$root/etc/debian_version") of $(wc -l <"$root/tmp/before") packages"

cp "$deb" "$root/tmp/"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$(basename "$deb")" >"$root/tmp/apt.log" 2>&1 ||
    { tail -n 20 "$root/tmp/apt.log" >&2; fail "apt-get install of the package failed"; }
# shellcheck disable=SC2016 # likewise
in_root dpkg-query -W -f='${Package}\n' | sort >"$root/tmp/after"
pulled=$(comm -13 "$root/tmp/before" "$root/tmp/after" | tr '\n' ' ')
echo "check_deb: apt installed $pulled"
for p in $pulled; do
    case $p in
        *-dev | cmake* | g++* | gcc* | make | pkgconf* | pkg-config | xfonts-* | debhelper | lintian | \
            googletest | libgtest* | libgmock* | libbenchmark* | xvfb | xdotool | clang*)
            fail "installing the package pulled in the build or test tool $p" ;;
    esac
done

# As a player, with the PATH a login gives one.
in_root useradd --create-home player
as_player() { chroot "$root" env -i LANG=C.UTF-8 su --login player -c "$1"; }
path=$(as_player 'command -v renda98') || fail "renda98 is not on a player's PATH"
echo "check_deb: renda98 is $path"
[ -f "$root/usr/share/applications/renda98.desktop" ] || fail "no menu entry"
[ -f "$root/usr/share/icons/hicolor/48x48/apps/renda98.png" ] || fail "no icon"
version=$(as_player 'renda98 --version') || fail "renda98 --version failed"
echo "check_deb: renda98 --version: $version"
# A minimal system has no Japanese locale: the C library's own UTF-8 one,
# with Japanese as the language of the messages.
usage=$(as_player 'LANG=C.UTF-8 LANGUAGE=ja renda98 --help | head -n 1') || fail "renda98 --help failed"
[ "$usage" = "使い方: renda98 [オプション]..." ] || fail "no Japanese help with LANGUAGE=ja: $usage"
echo "check_deb: LANG=C.UTF-8 LANGUAGE=ja renda98 --help: $usage"
for demo in space keypad; do
    as_player "renda98 --headless --keys /usr/share/renda98/demos/$demo.keys --trace $demo.trace" ||
        fail "the $demo demo ended with status $?"
    gzip -dc "$source/tests/demos/$demo.trace.gz" | cmp -s - "$root/home/player/$demo.trace" ||
        fail "the $demo demo's trace is not the kept one"
    echo "check_deb: the $demo demo replays to its kept trace, $(wc -l <"$root/home/player/$demo.trace") lines"
done
echo "check_deb: passed in $(($(date +%s) - started))s"
