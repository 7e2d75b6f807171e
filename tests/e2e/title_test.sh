#!/usr/bin/env bash
# The window's title as a player keeping scores sees it: today's best and the
# best ever of the mode chosen, from the kept scores and this game's, and with
# --stats the hits a second while the ball is charged; the game's picture is
# the same as ever.
#
#   title_test.sh RENDA98
set -u

renda98=$(realpath "$1")
total_limit=180  # seconds for the whole test
. "$(dirname "$0")/xplay.sh"

export XDG_STATE_HOME="$work/state"
mkdir -p "$XDG_STATE_HOME/renda98"
scores="$XDG_STATE_HOME/renda98/scores.tsv"
# Kept before: a low score today, a high one some other day.
printf '%s\tspace\t16.000000\t1\t28.21\t100.000000\tsessions/a.keys\t1\n' "$(date +%Y-%m-%dT%H:%M:%S%z)" >"$scores"
printf '2001-01-01T12:00:00+0000\tspace\t16.000000\t50\t28.21\t5000.000000\tsessions/b.keys\t1\n' >>"$scores"

title() { xdotool getwindowname "$window" 2>/dev/null; }
title_is() { [ "$(title)" = "$1" ]; }
title_has() { title | grep -Eq "$1"; }

# start_in LOCALE: the game in a window in the player's locale LOCALE, at
# its title; its window in `window`.
start_in() {
    rm -f "$work/trace"
    env --default-signal=INT LC_ALL="$1" "$renda98" --trace "$work/trace" --scale 1 --scores --stats \
        >"$work/out" 2>"$work/err" &
    game_pid=$!
    wait_until 60 "title screen in the trace" has_text "$title_hex"
    find_window() { window=$(xdotool search --pid "$game_pid" --name '^renda98' | head -n 1); [ -n "$window" ]; }
    wait_until 30 "the game's window" find_window
}

start_xvfb
bests="space mode: today's best 100.000000, best ever 5000.000000"

# In a locale whose character set is not UTF-8 the title keeps to ASCII.
start_in C
wait_until 10 "the kept bests in the C locale's title" title_is "renda98 - $bests"
echo "ok: $(title)"
stop "$game_pid"
wait_for_exit

start_in C.UTF-8
dash=$(printf '\342\200\224')
bests="renda98 $dash $bests"
wait_until 10 "the kept bests in the title" title_is "$bests"
echo "ok: $(title)"

key Return
wait_until 30 "power gauge screen" has_text "$gauge_hex"
key space space
wait_until 30 "charge screen" has_text "$charge_hex"
for _ in 1 2 3 4 5 6; do press_until_sensed space 6 16 tap; done
wait_until 10 "the hits a second in the title" title_has "^$bests; [0-9]+\.[0-9] hits a second$"
echo "ok: $(title)"
press_until_sensed Return 3 16 release
wait_until 60 "score" score_shown
score=$(score_text | sed 's/^[^ ]* *//; s/だ.*//')
[ -n "$score" ] || fail "no score drawn"
# The score beats today's 100, not the 5000 of another day; the rate has gone.
wait_until 10 "today's new best in the title" title_is \
    "renda98 $dash space mode: today's best $score, best ever 5000.000000"
echo "ok: $(title)"
key Return
quit_at_retry
grep -q "	$score	sessions/" "$scores" || fail "the score $score is not kept: $(cat "$scores")"
echo "ok: the score kept beside its session"
