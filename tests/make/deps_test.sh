#!/usr/bin/env bash
# make deps as a user who is not root, on a system that lacks the packages:
# without a sudo that works unasked, tools/deps.sh installs nothing and
# prints what to run, and that adds Debian's arm64 architecture first where
# the system does not know it yet (the ARM64 build's libpng-dev:arm64
# installs only then). The system is played by stand-ins for dpkg,
# dpkg-query and sudo at the front of PATH.
#
#   deps_test.sh SOURCE_DIR
set -u

source=$(realpath "$1")
work=$(mktemp -d /tmp/renda98-deps-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/bin"
# Nothing is installed; the foreign architectures are those in $work/arches.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\n[ "$1" = --print-foreign-architectures ] && cat %s/arches\n' "$work" >"$work/bin/dpkg"
# A sudo that asks for a password, which a script cannot give.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/sudo"
chmod 755 "$work/bin"/* "$work"
chmod 755 "$work"

# deps.sh as a user who is not root: as nobody when the test runs as root.
as_user() {
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid=65534 --regid=65534 --clear-groups env PATH="$work/bin:$PATH" sh "$source/tools/deps.sh" test
    else
        env PATH="$work/bin:$PATH" sh "$source/tools/deps.sh" test
    fi
}

: >"$work/arches"
as_user >"$work/out" 2>"$work/err" && fail "deps.sh went on with the packages missing"
grep -q '^  sudo dpkg --add-architecture arm64 && sudo apt-get update$' "$work/err" ||
    fail "the commands printed do not add the arm64 architecture first: $(cat "$work/err")"
[ "$(grep -n 'add-architecture' "$work/err" | cut -d: -f1)" -lt "$(grep -n 'apt-get install' "$work/err" | cut -d: -f1)" ] ||
    fail "the arm64 architecture is added after the install: $(cat "$work/err")"
grep -q '^  sudo apt-get install -y --no-install-recommends .* libpng-dev:arm64' "$work/err" ||
    fail "no install command with libpng-dev:arm64: $(cat "$work/err")"
echo "ok: without arm64, deps.sh prints: $(tr '\n' ' ' <"$work/err")"

echo arm64 >"$work/arches"
as_user >"$work/out" 2>"$work/err" && fail "deps.sh went on with the packages missing"
grep -q 'add-architecture' "$work/err" && fail "arm64 is added again where the system knows it: $(cat "$work/err")"
grep -q '^  sudo apt-get install' "$work/err" || fail "no install command printed: $(cat "$work/err")"
echo "ok: with arm64 known, deps.sh prints the install alone"
