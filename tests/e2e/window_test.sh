#!/usr/bin/env bash
# The game as a player meets it: the real program in a real window on a
# virtual X screen (Xvfb), played through one whole challenge with real key
# events (xdotool), then ended from the retry prompt with ESC. Checks the exit
# status, the call trace, and a dump of the window against the headless run's
# page. Then: no display at all, and SIGTERM / SIGINT in the middle of a run.
#
#   window_test.sh RENDA98 XWD_COMPARE
#
# Every wait is keyed off the trace the game writes and bounded in time, so
# a slow or loaded machine only makes the test slower.
set -u

renda98=$1
xwd_compare=$2
work=$(mktemp -d /tmp/renda98-window-XXXXXX)
xvfb_pid=""
game_pid=""
started=$(date +%s)
total_limit=240  # seconds for the whole test

cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for f in out err; do
        [ -s "$work/$f" ] && { echo "--- game std$f:" >&2; tail -n 20 "$work/$f" >&2; }
    done
    [ -s "$work/trace" ] && { echo "--- end of trace:" >&2; tail -n 10 "$work/trace" >&2; }
    exit 1
}

# wait_until SECONDS WHAT COMMAND...: polls COMMAND until it succeeds.
wait_until() {
    local limit=$1 what=$2
    shift 2
    local end=$(($(date +%s) + limit))
    until "$@"; do
        [ "$(date +%s)" -ge "$end" ] && fail "no $what within ${limit}s"
        [ "$(date +%s)" -ge $((started + total_limit)) ] && fail "the test ran over ${total_limit}s"
        if [ -n "$game_pid" ] && ! kill -0 "$game_pid" 2>/dev/null; then
            "$@" || fail "the game ended while waiting for $what"
            return 0
        fi
        sleep 0.1
    done
}

# The bytes of a text as the trace shows them: Shift-JIS in lowercase hex.
sjis_hex() { printf '%s' "$1" | iconv -f UTF-8 -t CP932 | od -An -tx1 | tr -d ' \n'; }

# Trace lines without their comments.
calls() { sed 's/ #.*//' "$work/trace" 2>/dev/null; }
texts_drawn() { calls | grep -c " $1\$"; }
has_text() { [ "$(texts_drawn "$1")" -gt 0 ]; }
# Samples of key group G (pc98key 4 G) in which the key of bit value BIT is
# down (1) or up (0).
samples() { calls | awk -v g="$1" -v bit="$2" -v want="$3" \
    '$1 == "pc98key" && $2 == 4 && $3 == g && int($4 / bit) % 2 == want { n++ } END { print n + 0 }'; }
more_samples() { [ "$(samples "$1" "$2" "$3")" -gt "$4" ]; }

key() { xdotool key --window "$window" "$1" || fail "xdotool could not type $1"; }

# Holds a key down until the charge screen has sensed it down, then lets it
# go; with `tap`, waits until it has been sensed up again too: one hit
# however fast or slow the frames come.
press_until_sensed() {
    local name=$1 group=$2 bit=$3 how=$4 before
    before=$(samples "$group" "$bit" 1)
    xdotool keydown --window "$window" "$name" || fail "xdotool could not press $name"
    wait_until 30 "sample of $name down" more_samples "$group" "$bit" 1 "$before"
    before=$(samples "$group" "$bit" 0)
    xdotool keyup --window "$window" "$name" || fail "xdotool could not release $name"
    [ "$how" = tap ] && wait_until 30 "sample of $name up" more_samples "$group" "$bit" 0 "$before"
}

game_gone() { ! kill -0 "$game_pid" 2>/dev/null; }

# Waits for the game to end by itself; its exit status into `status`.
wait_for_exit() {
    wait_until 30 "end of the game" game_gone
    wait "$game_pid"
    status=$?
    game_pid=""
}

start_game() {
    rm -f "$work/trace"
    # A job started with & would ignore SIGINT, as a player's game does not.
    SDL_VIDEODRIVER=x11 env --default-signal=INT "$renda98" --scale 2 --trace "$work/trace" "$@" \
        >"$work/out" 2>"$work/err" &
    game_pid=$!
    wait_until 60 "title screen in the trace" has_text "$title_hex"
}

title_hex=$(sjis_hex 'スペースでゲームを選んで、リターンで決定！')
gauge_hex=$(sjis_hex '自分のパワーを決定！')
charge_hex=$(sjis_hex 'そして、リターンで発射！')
score_hex_prefix=$(sjis_hex 'あなたのポイントは')
retry_hex=$(sjis_hex 'もう一回やってくれますー？　　いいよ-＞スペース　　いや-＞ＥＳＣ')

# --- No display at all: the BGI library's own stop.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$renda98" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 255 ] || fail "with no display the exit status is $status, not 255"
cat "$work/out" "$work/err" | grep -qx "BGI Error: Graphics not initialized (use 'initgraph')" ||
    fail "with no display there is no BGI error message"
grep -q "cannot open a window" "$work/err" || fail "with no display SDL's reason is not on stderr"
echo "ok: no display gives status 255 and the BGI error"

# --- A virtual screen on a free display number.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display_written() { [ -s "$work/display" ]; }
wait_until 30 "display from Xvfb" display_written
display=":$(head -n 1 "$work/display")"

# --- One whole challenge.
export DISPLAY=$display
start_game --stats
find_window() { window=$(xdotool search --pid "$game_pid" --name '^renda98$' | head -n 1); [ -n "$window" ]; }
wait_until 30 "window named renda98" find_window

# The title's logo and instruction line stand still: the window shows them
# as the headless run draws them in its first frame.
"$renda98" --headless --frames 2 --snap 2:"$work/title.png" >/dev/null 2>&1 || fail "headless snap failed"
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
score_shown() { calls | grep -q "^outtextxy 100 100 $score_hex_prefix"; }
wait_until 60 "score" score_shown
key Return
wait_until 30 "retry prompt" has_text "$retry_hex"
# The game ends on the press of ESC; its window may be gone before a release
# could reach it.
xdotool keydown --window "$window" Escape || fail "xdotool could not press Escape"
wait_for_exit
[ "$status" -eq 0 ] || fail "the game ended with status $status, not 0"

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
echo "ok: $(sed -n "s/^outtextxy 100 100 $score_hex_prefix[0-9a-f]* # //p" "$work/trace" | head -n 1)"

# --- A signal ends the run at once and cleanly, from any scene: status 0
# and the whole trace written, ending in the middle of a frame of the title
# (the platform closes graphics; the game never called closegraph).
for signal in TERM INT; do
    start_game
    kill -s "$signal" "$game_pid"
    wait_for_exit
    [ "$status" -eq 0 ] || fail "SIG$signal ended the game with status $status, not 0"
    [ -z "$(tail -c 1 "$work/trace")" ] || fail "after SIG$signal the trace ends in the middle of a line"
    calls | grep -q '^closegraph$' && fail "after SIG$signal the trace shows a closegraph the game never called"
    echo "ok: SIG$signal ends the run with status 0"
done

echo "window test passed in $(($(date +%s) - started))s"
