#!/usr/bin/env bash
# What a build of the game builds (make build, make play), in a build folder
# configured afresh with GoogleTest installed: the game's own sources, none
# of the tests or fuzz checks; those come with the target the test targets
# build (test_programs). Ninja lists every input a target is made from.
#
#   build_targets_test.sh SOURCE_DIR
set -u

source=$(realpath "$1")
work=$(mktemp -d /tmp/renda98-targets-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$work/configure.log" 2>&1 ||
    { tail -n 20 "$work/configure.log" >&2; fail "the build folder did not configure"; }
# The C++ sources TARGET is made from, as paths in the source tree.
sources_of() { ninja -C "$work/build" -t inputs "$1" | sed -n "s|^$source/\(.*\.cpp\)\$|\1|p" | sort -u; }

game=$(sources_of all)
echo "$game" | grep -qx src/program/main.cpp || fail "a build of the game does not compile the game: $game"
tests=$(echo "$game" | grep -E '^(tests|fuzz|bench)/')
[ -z "$tests" ] || fail "a build of the game compiles tests: $(echo "$tests" | tr '\n' ' ')"
echo "ok: a build of the game compiles $(echo "$game" | wc -l) sources, no test"

programs=$(sources_of test_programs)
for file in tests/runner_test.cpp tests/soak_test.cpp tests/e2e/virtual_pad.cpp tests/e2e/x11_poke.cpp \
    fuzz/game_check.cpp; do
    echo "$programs" | grep -qx "$file" || fail "test_programs does not compile $file"
done
echo "ok: test_programs compiles $(echo "$programs" | grep -cE '^(tests|fuzz)/') test sources"
