#!/usr/bin/env bash
# The game as a player meets it: the real program in a real window on a
# virtual X screen (Xvfb), played through one whole challenge with real key
# events (xdotool), then ended from the retry prompt with ESC. Checks the exit
# status, the call trace, and a dump of the window against the headless run's
# page. Also: no display, and SIGTERM / SIGINT in the middle of a run.
#
#   window_test.sh RENDA98 XWD_COMPARE
#
# Every wait is keyed off the trace the game writes and bounded in time, so
# a slow or loaded machine only makes the test slower.
set -u

renda98=$1
xwd_compare=$2
total_limit=240  # seconds for the whole test
. "$(dirname "$0")/xplay.sh"

# --- No display: the BGI library's own stop, at once, as a player who runs
# the game over ssh or on a text console meets it: no SDL variable set, and
# the environment naming no display, or one that cannot be reached.
no_sdl=$(env | sed -n 's/^\(SDL_[A-Za-z0-9_]*\)=.*/-u \1/p')
mkdir "$work/runtime"  # an XDG_RUNTIME_DIR with no Wayland socket in it
while IFS='|' read -r case settings; do
    # shellcheck disable=SC2086
    env $no_sdl $settings timeout 10 "$renda98" --frames 5 >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq 124 ] && fail "$case: the game ran on with no display to show it"
    [ "$status" -eq 255 ] || fail "$case: the exit status is $status, not 255"
    [ "$(cat "$work/out")" = "$(printf "\nBGI Error: Graphics not initialized (use 'initgraph')")" ] ||
        fail "$case: no BGI error between line breaks on stdout"
    [ "$(grep -c '^renda98: ' "$work/err")" -eq 1 ] &&
        grep -q '^renda98: cannot open a window: no X11 or Wayland display found' "$work/err" ||
        fail "$case: stderr does not say in one line that no display was found"
    grep -q 'XDG_RUNTIME_DIR is invalid' "$work/err" && fail "$case: the player is shown the display libraries' own complaints"
    echo "ok: $case: status 255, the BGI error and: $(grep '^renda98: ' "$work/err")"
done <<CASES
nothing set|-u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR
a display that is not there|-u WAYLAND_DISPLAY DISPLAY=:none XDG_RUNTIME_DIR=$work/runtime
a Wayland display that is not there|-u DISPLAY WAYLAND_DISPLAY=wayland-none XDG_RUNTIME_DIR=$work/runtime
a Wayland display and no runtime folder|-u DISPLAY -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-0
CASES

start_xvfb

# --- One whole challenge.
start_game --scale 2 --stats

# The title's logo and instruction line stand still: the window shows them
# as the headless run draws them in its first frame.
"$renda98" --headless --frames 2 --snap 2:"$work/title.png" >/dev/null 2>&1 || fail "headless snap failed"
wait_frames 2
xwd -id "$window" -silent -out "$work/window.xwd" || fail "xwd could not dump the window"
"$xwd_compare" "$work/window.xwd" "$work/title.png" 0 0 400 200 || fail "the window does not show the title as drawn"

key Return
wait_until 30 "power gauge screen" has_text "$gauge_hex"
key space
key space
wait_until 30 "charge screen" has_text "$charge_hex"
for _ in 1 2 3 4 5 6; do press_until_sensed space 6 16 tap; done
# The launch; the ball is gone before the release need be seen.
press_until_sensed Return 3 16 release
wait_until 60 "score" score_shown
key Return
quit_at_retry 30

# The trace: the five scenes in order, a launch, a score, closegraph last.
first_line() { calls | grep -n -m 1 -- "$1" | cut -d: -f1; }
last_at=0
for hex in "$title_hex" "$gauge_hex" "$charge_hex" "$score_hex_prefix" "$retry_hex"; do
    at=$(first_line " $hex")
    [ -n "$at" ] || fail "a scene never drew its text $hex"
    [ "$at" -gt "$last_at" ] || fail "the scenes came out of order at line $at"
    last_at=$at
done
[ "$(samples 3 16 1)" -gt 0 ] || fail "Return was never sensed on the charge screen: no launch"
[ "$(samples 6 16 1)" -ge 6 ] || fail "fewer than six samples saw Space down"
[ "$(calls | tail -n 1)" = "closegraph" ] || fail "closegraph is not the last call"
[ "$(calls | grep -c '^closegraph$')" -eq 1 ] || fail "closegraph was called more than once"
grep -q "^renda98: [0-9]* frames, interval mean" "$work/err" || fail "--stats printed no summary"
echo "ok: one challenge played in the window: $(grep -o '[0-9]* frames.*' "$work/err")"
echo "ok: $(score_text)"

# --- A signal ends the run at once and cleanly, from any scene: status 0
# and the whole trace written, ending in the middle of a frame of the title
# (the platform closes graphics; the game never called closegraph).
for signal in TERM INT; do
    start_game --scale 2
    kill -s "$signal" "$game_pid"
    wait_for_exit 30
    [ "$status" -eq 0 ] || fail "SIG$signal ended the game with status $status, not 0"
    [ -z "$(tail -c 1 "$work/trace")" ] || fail "after SIG$signal the trace ends in the middle of a line"
    calls | grep -q '^closegraph$' && fail "after SIG$signal the trace shows a closegraph the game never called"
    echo "ok: SIG$signal ends the run with status 0"
done

echo "window test passed in $(($(date +%s) - started))s"
