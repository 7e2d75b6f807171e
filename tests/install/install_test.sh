#!/usr/bin/env bash
# The game as an install puts it: `make install DESTDIR=<temp>` (cmake
# --install, which make install runs) into a fresh folder, then the tree as a
# user and the desktop find it. The menu entry and the metainfo validate, the
# manual page lints clean and lists every option --help does, the icons are
# square PNGs of their sizes, the versions agree, the installed program
# replays both installed demos to their kept traces, and make uninstall
# takes away every file again.
#
#   install_test.sh BUILD_DIR PREFIX SOURCE_DIR
set -u

build=$(realpath "$1") prefix=$2 source=$(realpath "$3")
work=$(mktemp -d /tmp/renda98-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

root="$work/root"
DESTDIR="$root" cmake --install "$build" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "make install DESTDIR=... failed"; }
at="$root$prefix"
installed=$(cd "$root" && find . -type f | sed 's|^\.||' | sort)
echo "installed $(echo "$installed" | wc -l) files under $prefix"

for f in bin/renda98 share/applications/renda98.desktop share/metainfo/renda98.metainfo.xml \
    share/man/man6/renda98.6 share/renda98/demos/space.keys share/renda98/demos/keypad.keys \
    lib/libretro/renda98_libretro.so share/libretro/info/renda98_libretro.info; do
    [ -f "$at/$f" ] || fail "no $prefix/$f in the install"
done
[ -x "$at/bin/renda98" ] || fail "$prefix/bin/renda98 is not executable"

# The menu entry and the metainfo, by freedesktop.org's and AppStream's own
# validators; both say nothing when all is well.
desktop-file-validate "$at/share/applications/renda98.desktop" >"$work/out" 2>&1 ||
    { cat "$work/out" >&2; fail "desktop-file-validate rejects the menu entry"; }
[ -s "$work/out" ] && { cat "$work/out" >&2; fail "desktop-file-validate has remarks"; }
appstreamcli validate --no-net "$at/share/metainfo/renda98.metainfo.xml" >"$work/out" 2>&1 ||
    { cat "$work/out" >&2; fail "appstreamcli rejects the metainfo"; }
grep -q '<launchable type="desktop-id">renda98.desktop</launchable>' "$at/share/metainfo/renda98.metainfo.xml" ||
    fail "the metainfo does not launch renda98.desktop"
# The menu's command line, as the desktop runs it, finds the installed program.
exec_line=$(sed -n 's/^Exec=//p' "$at/share/applications/renda98.desktop" | sed 's/ %[a-zA-Z]//g')
read -r -a exec_words <<<"$exec_line"
[ "${#exec_words[@]}" -gt 0 ] || fail "the menu entry has no Exec line"
env PATH="$at/bin" "${exec_words[@]}" --version >"$work/out" 2>&1 ||
    { cat "$work/out" >&2; fail "the menu entry's Exec ($exec_line) with --version does not run from $prefix/bin"; }
grep -q '^renda98 ' "$work/out" || fail "the menu entry's Exec ($exec_line) with --version says: $(cat "$work/out")"
echo "ok: the menu entry and the metainfo validate, and its Exec runs the installed program"

# Every manual page lints clean, names the demos where they are installed,
# and documents every option the program lists.
man_pages=$(cd "$at/share/man" && find . -name 'renda98.6' | sort)
# An option's line starts with its long name, or its one-letter name before that.
long_names() { grep -Eo '^  (-[a-z], )?--[a-z-]+' | sed -E 's/^  (-[a-z], )?//'; }
options=$("$at/bin/renda98" --help | long_names)
[ -n "$options" ] || fail "renda98 --help lists no options"
for page in $man_pages; do
    man="$at/share/man/$page"
    mandoc -Tlint -Wall "$man" >"$work/out" 2>&1 || { cat "$work/out" >&2; fail "mandoc -Tlint: $page"; }
    grep -q "$prefix/share/renda98/demos/space.keys" "$man" || fail "$page does not name the installed demos"
    for option in $options; do
        # An entry's tag, as man(7) has it after .TP: the option in bold,
        # every dash escaped.
        entry=$(printf '\\fB%s\\fR' "$(printf '%s' "$option" | sed 's/-/\\-/g')")
        ENTRY=$entry awk 'prev ~ /^\.TP/ { e = ENVIRON["ENTRY"]; if ($0 == e || index($0, e " ") == 1 || index($0, e ",") == 1) found = 1 }
            { prev = $0 } END { exit !found }' "$man" || fail "$page has no entry for $option"
    done
    # Headed and footed as Debian's game pages are: the section's name, and
    # the game's own name and version, never groff's "BSD".
    rendered=$(MANWIDTH=80 man -l "$man" 2>/dev/null | sed '/^$/d')
    head_line=$(echo "$rendered" | head -n 1) foot_line=$(echo "$rendered" | tail -n 1)
    echo "$head_line" | grep -Eq '^RENDA98\(6\) +Games Manual +RENDA98\(6\)$' ||
        fail "$page is headed '$head_line'"
    echo "$foot_line" | grep -Eq "^renda98 $("$at/bin/renda98" --version | sed -n '1s/^renda98 //p') " ||
        fail "$page is footed '$foot_line'"
done
echo "ok: $(echo "$man_pages" | wc -w) manual page(s) lint clean and document $(echo "$options" | wc -w) options"

# Each icon is a PNG as square as its folder says.
icons=0
for icon in "$at"/share/icons/hicolor/*/apps/renda98.png; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    n=${size%x*}
    header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
    [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "$icon is not a PNG"
    { [ $((16#${header:32:8})) -eq "$n" ] && [ $((16#${header:40:8})) -eq "$n" ]; } ||
        fail "$icon is not $size"
    icons=$((icons + 1))
done
[ "$icons" -ge 4 ] || fail "only $icons icon sizes installed"
echo "ok: $icons icon sizes"

# One version everywhere: the program, the metainfo's newest release, the
# Debian changelog.
version=$("$at/bin/renda98" --version | sed -n '1s/^renda98 //p')
[ -n "$version" ] || fail "renda98 --version says no version"
release=$(grep -o '<release version="[^"]*"' "$at/share/metainfo/renda98.metainfo.xml" | head -n 1 | cut -d'"' -f2)
[ "$release" = "$version" ] || fail "the metainfo's newest release is $release, the program $version"
changelog=$(sed -n '1s/^renda98 (\([^)]*\)).*/\1/p' "$source/debian/changelog")
[ "$changelog" = "$version" ] || fail "debian/changelog is at $changelog, the program at $version"
# The package is made for Debian 12, and says so; its maintainer's address,
# the project's placeholder at a reserved domain, says in its name that it is one.
distribution=$(sed -n '1s/^renda98 ([^)]*) \([^;]*\);.*/\1/p' "$source/debian/changelog")
[ "$distribution" = bookworm ] || fail "debian/changelog names the release '$distribution', not bookworm"
for field in "$(sed -n 's/^Maintainer: //p' "$source/debian/control")" \
    "$(sed -n '0,/^ -- /s/^ -- \(.*>\).*/\1/p' "$source/debian/changelog")"; do
    case $field in
        *.example\> | *.invalid\> | *.test\>)
            case $field in *"(placeholder address, replace with your own)"*) ;; *) fail "an unmarked placeholder maintainer: $field" ;; esac ;;
    esac
done
[ -f "$at/share/doc/renda98/README.md" ] || fail "no README in $prefix/share/doc/renda98"
echo "ok: version $version everywhere, for bookworm, the README in share/doc/renda98"

# In Japanese under a Japanese locale (made here from the C library's own
# locale sources), in English under the C locale.
[ -f "$at/share/locale/ja/LC_MESSAGES/renda98.mo" ] || fail "no Japanese catalogue in the install"
mkdir -p "$work/locale"
localedef -i ja_JP -f UTF-8 "$work/locale/ja_JP.UTF-8" 2>"$work/out" ||
    { cat "$work/out" >&2; fail "localedef could not make ja_JP.UTF-8"; }
japanese() { LOCPATH="$work/locale" LANG=ja_JP.UTF-8 LC_ALL='' LANGUAGE='' "$at/bin/renda98" "$@"; }
english() { LANG=C LC_ALL='' LANGUAGE='' "$at/bin/renda98" "$@"; }
help_ja=$(japanese --help)
[ "$(echo "$help_ja" | head -n 1)" = "使い方: renda98 [オプション]..." ] || fail "no Japanese help: $(echo "$help_ja" | head -n 2)"
[ "$(echo "$help_ja" | long_names)" = "$options" ] ||
    fail "the Japanese help lists other options than the English one"
untranslated=$(english --help | sed 1,3d | cut -c25- | grep -Fxf - <(echo "$help_ja" | sed 1,3d | cut -c25-))
[ -z "$untranslated" ] || fail "help lines left in English under ja_JP.UTF-8: $untranslated"
japanese --frames=0 >"$work/out" 2>&1 && fail "--frames=0 was taken"
[ "$(cat "$work/out")" = "renda98: --frames には 1 から 10^12 までの整数を指定してください（'0' ではなく）" ] ||
    fail "the Japanese message of a bad option is: $(cat "$work/out")"
# Messages from every folder of the program: the key scripts' and the summary's too.
summary_ja=$(japanese --summary "$at/share/renda98/demos/space.keys")
case $(echo "$summary_ja" | head -n 1) in "挑戦者 1、スペース連打: パワー "*) ;;
    *) fail "the summary's challenge under ja_JP.UTF-8 is: $(echo "$summary_ja" | head -n 1)" ;; esac
case $(echo "$summary_ja" | tail -n 1) in 合計:*) ;; *) fail "the summary's total under ja_JP.UTF-8 is: $summary_ja" ;; esac
printf '1 down nosuchkey\n' >"$work/bad.keys"
japanese --headless --keys "$work/bad.keys" >"$work/out" 2>&1 && fail "a bad key script was taken"
[ "$(cat "$work/out")" = "renda98: $work/bad.keys:1: 知らないキー 'nosuchkey' です" ] ||
    fail "the Japanese message of a bad key script is: $(cat "$work/out")"
english --frames=0 >"$work/out" 2>&1 && fail "--frames=0 was taken"
[ "$(cat "$work/out")" = "renda98: --frames wants a whole number from 1 to 10^12, not '0'" ] ||
    fail "the message of a bad option under LANG=C is: $(cat "$work/out")"
[ "$(japanese --headless --keys "$at/share/renda98/demos/space.keys" --trace - | md5sum)" = \
    "$(english --headless --keys "$at/share/renda98/demos/space.keys" --trace - | md5sum)" ] ||
    fail "the trace under ja_JP.UTF-8 is not the trace under C"
# The program as built, run from the build tree, finds the catalogue the build made.
built_ja=$(LOCPATH="$work/locale" LANG=ja_JP.UTF-8 LC_ALL='' LANGUAGE='' "$build/renda98" --help | head -n 1)
[ "$built_ja" = "使い方: renda98 [オプション]..." ] || fail "the program in the build tree is not in Japanese: $built_ja"
echo "ok: Japanese under ja_JP.UTF-8 (installed and in the build tree), English under C, the same trace under both"

# The installed program replays the installed demos, from another folder, to
# the traces kept of them.
cd "$work" || fail "no work folder"
for demo in space keypad; do
    "$at/bin/renda98" --headless --keys "$at/share/renda98/demos/$demo.keys" --trace "$work/$demo.trace" \
        >"$work/out" 2>&1 || { cat "$work/out" >&2; fail "the $demo demo ended with status $?"; }
    gzip -dc "$source/tests/demos/$demo.trace.gz" >"$work/$demo.kept"
    cmp -s "$work/$demo.kept" "$work/$demo.trace" ||
        { diff "$work/$demo.kept" "$work/$demo.trace" | head -n 8 >&2; fail "the $demo demo's trace is not the kept one"; }
    echo "ok: the installed $demo demo replays to its kept trace, $(wc -l <"$work/$demo.trace") lines"
done

# make uninstall takes every installed file away, and the game's own folder.
DESTDIR="$root" cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 ||
    { cat "$work/uninstall.log" >&2; fail "make uninstall failed"; }
left=$(cd "$root" && find . -type f)
[ -z "$left" ] || fail "make uninstall left: $left"
[ -e "$at/share/renda98" ] && fail "make uninstall left $prefix/share/renda98"
echo "install test passed"
