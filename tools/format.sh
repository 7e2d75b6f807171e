#!/bin/sh
# The C++ sources as clang-format writes them by .clang-format.
#
#   tools/format.sh           rewrite every source that differs
#   tools/format.sh --check   name each source that differs and fail
set -eu
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
    echo "format: clang-format is not installed (make deps installs it)" >&2
    exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files '*.cpp' '*.hpp')
else
    files=$(find src tests fuzz bench tools -name '*.cpp' -o -name '*.hpp')
fi

case "${1:-}" in
    --check)
        # shellcheck disable=SC2086
        if ! clang-format --dry-run --Werror $files; then
            echo "format: the sources above differ from .clang-format; tools/format.sh rewrites them" >&2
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
