#!/bin/sh
# The Windows build's wine prefix, FOLDER/wine, made once before the first
# program runs in it: wine's first start sets the prefix up and says so, and
# that is no part of any test's output.
#
#   tools/wine_prefix.sh FOLDER
set -eu
prefix=$(cd "$1" && pwd)/wine
[ -f "$prefix/system.reg" ] && exit 0
echo "wine prefix: making $prefix"
WINEPREFIX=$prefix WINEDEBUG=-all wineboot --init >/dev/null 2>&1
# Until the prefix is written out whole.
WINEPREFIX=$prefix wineserver -w
