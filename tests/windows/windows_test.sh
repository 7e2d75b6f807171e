#!/usr/bin/env bash
# The Windows build under Debian's wine, against the Linux build: the
# whole-game and file tests with the Windows program in place of the Linux
# one (the traces checked against the Linux program's), the Windows core
# playing both demos in the tests' frontend built for Windows as the Linux
# core does in the same frontend, the window on a virtual X screen, and the
# download a player unpacks. A test that cannot apply on Windows is said by
# name, with why.
#
#   windows_test.sh BUILD WINDOWS_BUILD TESTS ZIP
#
# BUILD: the Linux build, its tests built; WINDOWS_BUILD: the Windows build,
# its wine prefix made (tools/wine_prefix.sh); TESTS: the gtest filter of
# the whole-game tests; ZIP: the Windows game's download (make dist's).
set -u

build=$(realpath "$1")
windows=$(realpath "$2")
tests=$3
zip=$(realpath "$4")
source=$(realpath "$(dirname "$0")/../..")
# wine gives a Windows program its command line and file names from the
# Unix side in the locale's character set: a desktop that runs it has a
# UTF-8 one, and the tests here name theirs rather than take the caller's.
export LC_ALL=C.UTF-8
wine_run() { WINEPREFIX="$windows/wine" WINEDEBUG=-all wine "$@"; }
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# --- The tests of the game as a program, the Windows one in its place.
skipped=""
while IFS='	' read -r name why; do
    case $name in '#'* | '') continue ;; esac
    echo "not on Windows: $name: it needs $why"
    skipped="$skipped:$name"
done <"$source/tests/windows/not_on_windows.txt"
RENDA98="$windows/renda98-emulated" RENDA98_REFERENCE="$build/renda98" RENDA98_SYSTEM=windows \
    "$build/tests/renda_tests" --gtest_filter="$tests-${skipped#:}" --gtest_brief=1 || fail "the tests above"

work=$(mktemp -d /tmp/renda98-windows-XXXXXX)
trap 'rm -rf "$work"' EXIT

# --- The programs as Windows loads them: the game one of the desktop (no
# console window opens on a double-click), the game and the core needing no
# DLL but Windows' own.
own_dlls='^(KERNEL32|msvcrt|ADVAPI32|GDI32|IMM32|ole32|OLEAUT32|SETUPAPI|SHELL32|USER32|VERSION|WINMM)\.dll$'
for program in renda98.exe renda98_libretro.dll; do
    x86_64-w64-mingw32-objdump -p "$windows/$program" >"$work/headers" || fail "objdump $program"
    others=$(sed -n 's/^\tDLL Name: //p' "$work/headers" | grep -Eiv "$own_dlls" | tr '\n' ' ')
    if [ -z "$others" ]; then echo "ok: $program needs no DLL but Windows' own"; else fail "$program needs $others"; fi
done
if x86_64-w64-mingw32-objdump -p "$windows/renda98.exe" | grep -q '^Subsystem.*(Windows GUI)'; then
    echo "ok: renda98.exe is a program of the desktop"
else
    fail "renda98.exe is not a program of the desktop: a double-click would open a console window"
fi

# --- The core: both demos in the tests' frontend, frame for frame as the
# Linux core plays them.
for demo in space keypad; do
    "$build/tests/libretro/retro_demo" "$build/renda98_libretro.so" "$source/demos/$demo.keys" >"$work/linux" ||
        fail "the Linux core's $demo demo"
    # The frontend's own output is the C library's text on Windows: CR LF.
    wine_run "$windows/tests/libretro/retro_demo.exe" "$windows/renda98_libretro.dll" "$source/demos/$demo.keys" |
        tr -d '\r' >"$work/windows" || fail "the Windows core's $demo demo"
    if cmp -s "$work/linux" "$work/windows"; then
        echo "ok: the Windows core plays the $demo demo as the Linux core: $(tail -n 1 "$work/windows")"
    else
        fail "the Windows core plays the $demo demo otherwise: $(diff "$work/linux" "$work/windows" | head -n 5)"
    fi
done

# --- What Windows says in its own way. The zone's offset as a number in a
# recording's date, whatever the zone (TZ in the form of Windows' C library);
# and from the command prompt, where the program of the desktop prints on
# the prompt's console.
for zone in "JST-9 +0900" "NST3:30 -0330"; do
    read -r tz offset <<<"$zone"
    TZ=$tz "$windows/renda98-emulated" --headless --frames 2 --record "$work/zone.keys" --overwrite ||
        fail "a recording in the zone $tz"
    recorded=$(sed -n 2p "$work/zone.keys")
    if echo "$recorded" | grep -Eq "^# recorded [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8} [+-][0-9]{4}\$" &&
        [ "${recorded##* }" = "$offset" ]; then
        echo "ok: TZ=$tz: $recorded"
    else
        fail "TZ=$tz: the recording says '$recorded', not the offset $offset"
    fi
done
# The messages in Japanese, the catalogue built into the program: the same
# help, word for word, as the Linux build's from its catalogue.
mkdir -p "$work/locale"
localedef -i ja_JP -f UTF-8 "$work/locale/ja_JP.UTF-8" 2>"$work/localedef.log" || fail "localedef: $(cat "$work/localedef.log")"
LOCPATH="$work/locale" LANG=ja_JP.UTF-8 LC_ALL='' LANGUAGE='' "$build/renda98" --help >"$work/help.linux"
LANG=ja_JP.UTF-8 LC_ALL='' LANGUAGE='' "$windows/renda98-emulated" --help >"$work/help.windows"
if grep -q 'オプション' "$work/help.linux" && cmp -s "$work/help.linux" "$work/help.windows"; then
    echo "ok: the help in Japanese, as on Linux: $(head -n 1 "$work/help.windows")"
else
    fail "the Japanese help differs from the Linux build's: $(diff "$work/help.linux" "$work/help.windows" | head -n 4)"
fi
# A folder named in Japanese: the files named there are the ones written.
mkdir "$work/日本"
cp "$source/demos/space.keys" "$work/日本/演.keys"
"$windows/renda98-emulated" --headless --keys "$work/日本/演.keys" --trace "$work/日本/跡.trace" ||
    fail "a demo in a folder named in Japanese"
if [ "$(ls "$work/日本")" = "$(printf '演.keys\n跡.trace')" ] &&
    zcat "$source/tests/demos/space.trace.gz" | cmp -s - "$work/日本/跡.trace"; then
    echo "ok: the space demo's trace written as $work/日本/跡.trace"
else
    # shellcheck disable=SC2012 # the names for the message, no more
    fail "the files in $work/日本 are: $(ls "$work/日本" | tr '\n' ' ')"
fi
# Where the player's files go: the settings in %APPDATA%\renda98, read by
# a window's run (a bad line stops it before any window); XDG_STATE_HOME
# as a drive letter's path, absolute on Windows.
appdata=$(wine_run cmd /c 'echo %APPDATA%' | tr -d '\r')
settings=$(WINEPREFIX="$windows/wine" winepath -u "$appdata\renda98")
mkdir -p "$settings"
echo "sclae = 2" >"$settings/renda98.conf"
"$windows/renda98-emulated" 2>"$work/err"
status=$?
rm -r "$settings"
if [ "$status" -eq 2 ] && grep -qF "$appdata\renda98\renda98.conf:1: unknown option 'sclae'" "$work/err"; then
    echo "ok: the settings file in %APPDATA%: $(cat "$work/err")"
else
    fail "status $status, not the settings file in %APPDATA% refused: $(cat "$work/err")"
fi
mkdir "$work/state"
# shellcheck disable=SC1003 # tr's own escape, for one backslash
XDG_STATE_HOME="Z:$(echo "$work/state" | tr / '\\')" "$windows/renda98-emulated" --headless --scores \
    --keys "$source/demos/space.keys" >/dev/null 2>"$work/err" || fail "scores kept under a drive letter: $(cat "$work/err")"
if [ "$(grep -vc '^#' "$work/state/renda98/scores.tsv" 2>/dev/null)" -ge 1 ]; then
    echo "ok: XDG_STATE_HOME=Z:\\...: scores kept in $work/state/renda98"
else
    fail "no scores kept in $work/state/renda98 with XDG_STATE_HOME at a drive letter"
fi
prompt=$(cd "$windows" && wine_run cmd /c "renda98.exe --version")
if [ "$prompt" = "$("$build/renda98" --version)" ]; then
    echo "ok: from the command prompt: $prompt"
else
    fail "from the command prompt, --version says '$prompt'"
fi

# --- The download, unpacked into an empty folder: the program there, with
# nothing else to find its libraries by (no WINEPATH), plays a demo to the
# Linux build's trace.
mkdir "$work/unpacked"
(cd "$work/unpacked" && unzip -q "$zip") || fail "unzip $zip"
folder=$(find "$work/unpacked" -name renda98.exe -printf '%h\n' | head -n 1)
if [ -z "$folder" ]; then
    fail "no renda98.exe in $zip"
else
    "$build/renda98" --headless --keys "$source/demos/space.keys" --trace - >"$work/linux.trace"
    (cd "$folder" && env -u WINEPATH WINEPREFIX="$windows/wine" WINEDEBUG=-all wine renda98.exe --headless \
        --keys 'demos\space.keys' --trace -) >"$work/zip.trace" || fail "the unpacked program's demo"
    if cmp -s "$work/linux.trace" "$work/zip.trace"; then
        echo "ok: the unpacked download plays the space demo to the Linux trace ($(wc -l <"$work/zip.trace") lines)"
    else
        fail "the unpacked download's trace differs from the Linux build's: $(cmp "$work/linux.trace" "$work/zip.trace")"
    fi
fi

# --- The window. Wine's desktop takes the display of the program that
# started the prefix's wine server, and the programs above had none: the
# window waits for that server to end once they have.
WINEPREFIX="$windows/wine" wineserver -w
bash "$source/tests/windows/window_test.sh" "$windows/renda98-emulated" "$build/tests/xwd_compare" ||
    fail "the window under wine"

[ "$failed" -eq 0 ] && echo "windows: every test passed"
exit "$failed"
