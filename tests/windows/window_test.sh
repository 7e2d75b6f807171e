#!/usr/bin/env bash
# The Windows build's window under wine on a virtual X screen (Xvfb): it
# opens on SDL's own Windows driver, shows the title as the same program
# draws it headless, and Return, a real key event (xdotool), reaches the
# power gauge. Every wait is on the game's trace or its window, bounded.
#
#   window_test.sh RENDA98 XWD_COMPARE   (RENDA98: the program under wine)
set -u

renda98=$(realpath "$1")
xwd_compare=$(realpath "$2")
total_limit=180  # seconds for the whole test
. "$(dirname "$0")/../e2e/xplay.sh"

start_xvfb
launched=$(date +%s%N)
start_game --scale 1
shown=$(date +%s%N)
# Wine keeps hidden X windows of the same name beside the one it shows.
find_shown() { window=$(xdotool search --onlyvisible --pid "$game_pid" --name '^renda98$' | head -n 1); [ -n "$window" ]; }
wait_until 30 "the game's window on the screen" find_shown
"$renda98" --headless --frames 2 --snap 2:"$work/title.png" >/dev/null 2>&1 || fail "headless snap failed"
wait_until 60 "the title in the window as drawn headless" shows_title
echo "ok: $(cat "$work/compare.log")"
echo "ok: the title traced $(((shown - launched) / 1000000)) ms after the start"

key Return
wait_until 60 "power gauge screen" has_text "$gauge_hex"
echo "ok: Return reached the power gauge"
