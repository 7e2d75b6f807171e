#!/bin/sh
# The C++ sources as clang-format writes them by .clang-format.
#
#   tools/format.sh           rewrite every source that differs
#   tools/format.sh --check   name each source that differs and fail; and
#                             fail on a scene that includes anything but the
#                             game's API or writes a float literal, or on a
#                             tag of what is kept on purpose that the
#                             README's Not bugs lacks; and fail on what
#                             the linters find: Debian's shellcheck in a
#                             shell script (.shellcheckrc), ESLint in the
#                             page's scripts, its tests and its figures
#                             (tests/web/eslint.config.mjs)
set -eu
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
    echo "format: clang-format is not installed (make deps installs it)" >&2
    exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files '*.cpp' '*.hpp')
    listed=$(git ls-files)
else
    files=$(find src tests fuzz bench tools -name '*.cpp' -o -name '*.hpp')
    listed=$(find . -path '*/node_modules' -prune -o -path './build*' -prune -o -path './.git' -prune -o -type f -print |
        sed 's|^\./||')
fi

# The shell scripts: each *.sh, and each other file that begins as one.
shell_scripts() {
    printf '%s\n' "$listed" | while IFS= read -r file; do
        case $file in
            *.sh) echo "$file" ;;
            *) head -n 1 "$file" 2>/dev/null | grep -qE '^#! */(usr/)?bin/(env +)?(ba|da)?sh( |$)' && echo "$file" ;;
        esac
    done
}

# A scene sees the game's API alone: game/game.hpp, no other header, not even
# one of the system's.
scene_includes() {
    for scene in src/scenes/*.cpp; do
        grep -Hn '^[[:space:]]*#[[:space:]]*include' "$scene" | grep -v ':#include "game/game.hpp"$' || true
    done
}

# A scene's reals are the game's Double and Extended: no float literal (1.5f)
# among them. Prints each, outside strings and comments.
scene_float_literals() {
    for scene in src/scenes/*.cpp; do
        sed -E -e 's/"([^"\\]|\\.)*"/""/g' -e "s/'([^'\\\\]|\\\\.)*'/''/g" -e 's:/\*.*\*/::g' -e 's://.*$::' "$scene" |
            grep -nE '(^|[^0-9A-Za-z_.])([0-9]+\.[0-9]*|\.[0-9]+|[0-9]+)([eE][-+]?[0-9]+)?[fF]([^0-9A-Za-z_]|$)' |
            sed "s|^|$scene:|" || true
    done
}

# What looks wrong and is kept on purpose is tagged in the sources with its
# kind and a short name (`Quirk [name]:`, `Port choice [name]:`, `Name kept
# [name]:`), and the README's "Not bugs" has a line for each that begins with
# the tag (- `Quirk [name]`). Prints each tag the other side lacks, and each
# tag written without its name.
kinds='Quirk|Port choice|Name kept'
untold_tags() {
    code=$(grep -rhoE "($kinds) \[[^]]+\]:" src | sed 's/:$//' | sort -u)
    # shellcheck disable=SC2016 # the README's backquotes, not a command
    told=$(sed -n '/^## Not bugs$/,/^## /p' README.md | grep -oE "^- \`($kinds) \[[^]]+\]\`" |
        sed 's/^- `//; s/`$//' | sort -u)
    printf '%s\n' "$code" | while IFS= read -r tag; do
        [ -z "$tag" ] || printf '%s\n' "$told" | grep -Fxq -- "$tag" || echo "$tag: no line in the README's Not bugs"
    done
    printf '%s\n' "$told" | while IFS= read -r tag; do
        [ -z "$tag" ] || printf '%s\n' "$code" | grep -Fxq -- "$tag" || echo "$tag: in the README's Not bugs, in no source"
    done
    grep -rnE "($kinds):" src | sed 's/$/: a tag with no [name]/' || true
}

case "${1:-}" in
    --check)
        outside=$(scene_includes)
        if [ -n "$outside" ]; then
            echo "$outside"
            echo "format: a scene includes only game/game.hpp, the game's API" >&2
            exit 1
        fi
        floats=$(scene_float_literals)
        if [ -n "$floats" ]; then
            echo "$floats"
            echo "format: a scene's real literals are double ones, which the game's reals widen (1.5, not 1.5f)" >&2
            exit 1
        fi
        untold=$(untold_tags)
        if [ -n "$untold" ]; then
            echo "$untold"
            echo "format: each tag of what is kept on purpose has its line in the README's Not bugs, and each line its tag" >&2
            exit 1
        fi
        # shellcheck disable=SC2086
        if ! clang-format --dry-run --Werror $files; then
            echo "format: the sources above differ from .clang-format; tools/format.sh rewrites them" >&2
            exit 1
        fi
        if ! command -v shellcheck >/dev/null 2>&1; then
            echo "format: shellcheck is not installed (make deps installs it)" >&2
            exit 1
        fi
        # shellcheck disable=SC2046 # one name a line, none with a space
        if ! shellcheck $(shell_scripts); then
            echo "format: shellcheck finds the above in the shell scripts" >&2
            exit 1
        fi
        eslint=tests/web/node_modules/.bin/eslint
        if [ ! -x "$eslint" ]; then
            echo "format: ESLint is not installed (make deps installs it)" >&2
            exit 1
        fi
        # shellcheck disable=SC2046 # one name a line, none with a space
        if ! "$eslint" --config tests/web/eslint.config.mjs --max-warnings 0 \
            $(printf '%s\n' "$listed" | grep -E '\.(js|mjs|cjs)$'); then
            echo "format: ESLint finds the above in the JavaScript" >&2
            exit 1
        fi
        ;;
    "")
        # shellcheck disable=SC2086
        clang-format -i $files
        ;;
    *)
        echo "usage: tools/format.sh [--check]" >&2
        exit 2
        ;;
esac
