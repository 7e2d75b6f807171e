#!/usr/bin/env bash
# The window under abuse, on a virtual X screen (Xvfb): the window closed in
# the middle of each scene, SIGTERM with a key held, a flood of thousands of
# key events, a key held while the focus goes to another window, and many
# resizes and fullscreen toggles. The game must never hang or crash, must end
# with status 0 whenever it is asked to end, and must hold no key down after
# losing the focus.
#
#   window_faults_test.sh RENDA98 X11_POKE
#
# Every wait is keyed off the trace the game writes and bounded in time.
set -u

renda98=$1
x11_poke=$2
total_limit=240  # seconds for the whole test
. "$(dirname "$0")/xplay.sh"

has_call() { calls | grep -qx -- "$1"; }
last_sample() { calls | awk -v g="$1" '$1 == "pc98key" && $2 == 4 && $3 == g { v = $4 } END { print v + 0 }'; }

# Every case plays the game unscaled at 240 frames a second.
start_fast_game() { start_game --scale 1 --fps 240; }

# Ended from outside (window closed, signal): status 0, a whole trace, and no
# closegraph, which only the game's own end calls.
expect_clean_end() {
    wait_for_exit 30
    [ "$status" -eq 0 ] || fail "$1 ended the game with status $status, not 0"
    [ -z "$(tail -c 1 "$work/trace")" ] || fail "after $1 the trace ends in the middle of a line"
    has_call closegraph && fail "after $1 the trace shows a closegraph the game never called"
    return 0
}

# Ended by ESC at the retry prompt: status 0, closegraph last.
finish_with_esc() {
    to_retry
    xdotool keydown --window "$window" Escape || fail "xdotool could not press Escape"
    wait_for_exit 30
    [ "$status" -eq 0 ] || fail "$1: ESC ended the game with status $status, not 0"
    [ "$(calls | tail -n 1)" = "closegraph" ] || fail "$1: closegraph is not the last call"
}

scene=title
to_gauge() { key Return; wait_until 30 "power gauge screen" has_text "$gauge_hex"; scene=gauge; }
to_charge() {
    [ "$scene" = title ] && to_gauge
    key space space
    wait_until 30 "charge screen" has_text "$charge_hex"
    scene=charge
}
to_flight() {
    [ "$scene" = charge ] || to_charge
    press_until_sensed Return 3 16 release
    wait_until 30 "flight screen" has_call "line 100 350 100 353"
    scene=flight
}
to_retry() {
    [ "$scene" = flight ] || to_flight
    wait_until 60 "score" score_shown
    key Return
    wait_until 30 "retry prompt" has_text "$retry_hex"
    scene=retry
}

start_xvfb

# --- The window closed in the middle of each scene.
for target in title gauge charge flight retry; do
    start_fast_game
    scene=title
    case $target in
        gauge) to_gauge ;;
        charge) to_charge ;;
        flight) to_flight ;;
        retry) to_retry ;;
    esac
    wait_frames 5
    "$x11_poke" close "$window" || fail "could not ask the window to close"
    expect_clean_end "closing the window on the $target scene"
    echo "ok: window closed on the $target scene ends the run with status 0"
done

# --- Closed at one frame a second: the close wakes the wait for the next
# frame, and the game ends as soon as at 240 frames a second, never a frame's
# second later. Each run closes the window as soon as it is there, some
# moment of the first frame's wait.
#
# The X server resets when its last client leaves, and drops a client that
# comes in just then: a game started at once after the one before finds no
# display now and then. It is started again then, up to three times.
close_latency_ms() {
    local t0
    window=""
    find_window() { window=$(xdotool search --pid "$game_pid" --name '^renda98$' | head -n 1); [ -n "$window" ]; }
    window_or_gone() { find_window || game_gone; }
    for _ in 1 2 3; do
        env --default-signal=INT "$renda98" --scale 1 --fps "$1" >"$work/out" 2>"$work/err" &
        game_pid=$!
        wait_until 30 "window named renda98" window_or_gone
        find_window && break
        wait "$game_pid"
        game_pid=""
        grep -q "does not answer" "$work/err" || fail "the game at --fps $1 ended before its window: $(cat "$work/err")"
        echo "note: the X server was resetting as the game started; starting it again" >&2
    done
    [ -n "$window" ] || fail "no window at --fps $1 after three starts"
    t0=$(date +%s%N)
    "$x11_poke" close "$window" || fail "could not ask the window to close"
    wait_for_exit 30
    latency=$((($(date +%s%N) - t0) / 1000000))
    [ "$status" -eq 0 ] || fail "closing the window at --fps $1 ended the game with status $status, not 0"
}
close_latency_ms 240
reference=$latency
for run in 1 2 3 4; do
    close_latency_ms 1
    [ "$latency" -lt $((reference + 400)) ] ||
        fail "closing the window at --fps 1 took $latency ms (run $run), at --fps 240 $reference ms"
done
echo "ok: closing the window at --fps 1 ends the game in $latency ms, as at --fps 240 ($reference ms)"

# --- SIGTERM on the charge screen with Space held down.
start_fast_game
scene=title
to_charge
press_until_sensed space 6 16 hold
kill -s TERM "$game_pid"
expect_clean_end "SIGTERM with Space held"
echo "ok: SIGTERM with Space held on the charge screen ends the run with status 0"

# --- A flood of key events: thousands within a second on the title (none
# of them its keys), then on the charge screen (Space, hammered).
start_fast_game
scene=title
flood() {
    local t0 t1
    t0=$(date +%s%N)
    "$x11_poke" flood "$window" "$1" "$2" || fail "could not flood the window with $1"
    t1=$(date +%s%N)
    echo "   flood: $2 presses and releases of $1 sent in $(((t1 - t0) / 1000000)) ms"
}
flood a 5000
wait_frames 10
has_call "getch 97" || fail "the title read none of the flood"
to_gauge
to_charge
flood space 5000
wait_frames 10
space_up() { [ $(($(last_sample 6) & 16)) -eq 0 ]; }
space_up || fail "Space is down in the key map after the flood"
finish_with_esc "after the floods"
echo "ok: floods of 10000 key events leave the game running and the key map clean"

# --- A key held while the focus goes to another window: the key map
# forgets it, and it is not stuck when the focus comes back though it was
# let go in the other window, where the game never saw it go up.
start_fast_game
scene=title
to_charge
press_until_sensed space 6 16 hold
start_other_window 100x100+700+700
xdotool windowfocus --sync "$other" || fail "xdotool could not focus the other window"
wait_until 30 "Space up in the key map after the focus went away" space_up
# Let go at the X server (XTest, to the window with the focus): a key still
# held when the focus came back would be pressed again by the server's
# auto-repeat, 660 ms after the press, in the game's window, as a player's
# held key is.
xdotool keyup space || fail "xdotool could not release Space"
xdotool windowfocus --sync "$window" || fail "xdotool could not focus the game again"
wait_frames 10
space_up || fail "Space is down in the key map after the focus came back"
kill "$other_pid" 2>/dev/null
wait "$other_pid" 2>/dev/null
other_pid=""
finish_with_esc "after the focus loss"
echo "ok: a key held while the focus is lost is let go in the key map"

# --- Resizes and fullscreen toggles, many of them, while the title runs.
start_fast_game
scene=title
for ((i = 0; i < 30; i++)); do
    xdotool windowsize "$window" $((200 + (i * 97) % 1300)) $((150 + (i * 61) % 1000)) ||
        fail "xdotool could not resize the window"
    case $((i % 3)) in
        0) key F11 ;;
        1) key alt+Return ;;
    esac
done
wait_frames 10
finish_with_esc "after resizes and fullscreen toggles"
echo "ok: 30 resizes and 20 fullscreen toggles leave the game running"

echo "window faults test passed in $(($(date +%s) - started))s"
