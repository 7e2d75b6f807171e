#!/bin/bash
# Debian's RetroArch playing the libretro core on a virtual X screen: a
# screenshot after N frames is the headless program's snap of that frame,
# and keys typed into RetroArch's window play the title screen. RetroArch
# reads a config of the test's own and keeps everything it writes in the
# test's folder.
#
#   retroarch_test.sh RENDA98 CORE XWD_COMPARE PNG_SAME
set -u
renda98=$1
core=$2
xwd_compare=$3
png_same=$4
total_limit=240
. "$(dirname "$0")/../e2e/xplay.sh"
. "$(dirname "$0")/retroarch_config.sh"

start_xvfb

# The screenshot RetroArch takes at the end of --max-frames=N is the page
# the game shows at flip N + 1: the core's run N draws frame N, which that
# flip shows.
frames=90
timeout 120 retroarch -c "$work/retroarch.cfg" -L "$core" --max-frames=$frames --max-frames-ss \
    --max-frames-ss-path="$work/shots/end.png" >"$work/retroarch.log" 2>&1 ||
    fail "RetroArch did not run $frames frames and end"
[ -s "$work/shots/end.png" ] || fail "RetroArch saved no screenshot"
"$renda98" --headless --frames 200 --snap $((frames + 1)):"$work/snap.png" || fail "no headless snap"
"$png_same" "$work/shots/end.png" "$work/snap.png" 2>"$work/compare.log" ||
    fail "RetroArch's screenshot after $frames frames is not the snap of flip $((frames + 1)): $(cat "$work/compare.log")"
echo "ok: RetroArch's screenshot after $frames frames is the headless snap of flip $((frames + 1))"

# The title's still part and its marker beside either mode, as the
# headless program draws them.
"$renda98" --headless --frames 100 --snap 60:"$work/title.png" || fail "no title snap"
printf '1 down down\n2 up down\n' >"$work/down.keys"
"$renda98" --headless --keys "$work/down.keys" --frames 100 --snap 60:"$work/keypad_mode.png" ||
    fail "no snap of the keypad mode"
window_shows() {
    xwd -id "$window" -silent -out "$work/window.xwd" 2>"$work/compare.log" &&
        "$xwd_compare" "$work/window.xwd" "$@" >"$work/compare.log" 2>&1
}
shows_title() { window_shows "$work/title.png" 0 0 400 200; }
left_title() { ! window_shows "$work/title.png" 0 0 400 200; }
marks() { window_shows "$work/$1.png" 130 195 20 75; }
marks_space_mode() { marks title; }
marks_keypad_mode() { marks keypad_mode; }

retroarch -c "$work/retroarch.cfg" -L "$core" >"$work/retroarch.log" 2>&1 &
game_pid=$!
find_window() { window=$(xdotool search --pid "$game_pid" 2>/dev/null | head -n 1); [ -n "$window" ]; }
wait_until 60 "RetroArch's window" find_window
wait_until 60 "the title in RetroArch's window" shows_title
wait_until 30 "the marker at the Space mode" marks_space_mode
xdotool windowfocus --sync "$window" || fail "xdotool could not focus RetroArch's window"
typed() { xdotool key "$1" || fail "xdotool could not type $1"; }
typed Down
wait_until 30 "the marker at the keypad mode after Down" marks_keypad_mode
typed space
wait_until 30 "the marker back at the Space mode after Space" marks_space_mode
typed Up
wait_until 30 "the marker at the keypad mode after Up" marks_keypad_mode
typed Return
wait_until 30 "the title gone after Return" left_title
echo "ok: keys typed into RetroArch's window play the title screen"
