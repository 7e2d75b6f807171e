#!/usr/bin/env bash
# Record and replay as a player meets them: two challenges (Space mode, then
# keypad mode) played in the real window with real key events while the game
# records the keys (--record) and traces its calls. The recording, replayed
# headless and then in the window, must give the trace of the played session
# line for line.
#
# The play includes a stream of key events and a focus loss with Space held
# down. A session ended by closing the window replays in the window to its
# end and no further. Then a script with events between the polls of a
# frame, played in the window, must give the trace it gives headless.
#
#   replay_test.sh RENDA98 X11_POKE
set -u

renda98=$(realpath "$1")
x11_poke=$(realpath "$2")
total_limit=240  # seconds for the whole test
. "$(dirname "$0")/xplay.sh"

recording="$work/recording.keys"
recorded() { grep -c -- "$1" "$recording" 2>/dev/null; }
more_recorded() { [ "$(recorded "$1")" -gt "$2" ]; }
# Lines stamped n.k: events that came in after a poll of a frame, not
# before its first one.
sub_frame_lines() { grep -Ec '^[0-9]+\.[0-9]+ ' "$recording" 2>/dev/null; }

start_xvfb
# A second window to take the focus away from the game's.
start_other_window 64x64+1500+1100

# --- Play and record.
start_game --scale 1 --record "$recording"

# Challenge 1, Space mode.
key Return
wait_until 30 "power gauge screen" has_text "$gauge_hex"
# The recording is written while the game runs, not only at its end.
wait_until 5 "Return in the recording while the game runs" more_recorded ' down return$' 0
key space
key space
wait_until 30 "charge screen" has_text "$charge_hex"
for _ in 1 2 3 4; do press_until_sensed space 6 16 tap; done
# Space pressed and released 20,000 times a second, a second at a time, so
# that some may come in between two polls of one frame. Whether any does is
# up to the X server: on a loaded machine it wakes late and hands the events
# over in heaps, all taken in by one poll. The window's own part in stamping
# such events is checked below with a script that has them.
streamed=0
until [ "$(sub_frame_lines)" -gt 0 ] || [ "$streamed" -ge 10 ]; do
    "$x11_poke" stream "$window" space 1 || fail "x11_poke could not stream Space"
    streamed=$((streamed + 1))
done
echo "ok: ${streamed}s of streaming, $(sub_frame_lines) events in between two polls of a frame"

# Focus lost with Space held: the window lets go of the key, and the
# recording says so, though the X server still holds it down.
xdotool keydown --window "$window" space || fail "xdotool could not press space"
wait_until 30 "sample of space down" more_samples 6 16 1 "$(samples 6 16 1)"
ups=$(recorded ' up space$')
up_samples=$(samples 6 16 0)
xdotool windowfocus --sync "$other" || fail "xdotool could not move the focus"
wait_until 30 "sample of space up after the focus loss" more_samples 6 16 0 "$up_samples"
wait_until 5 "release of space in the recording" more_recorded ' up space$' "$ups"
xdotool windowfocus --sync "$window" || fail "xdotool could not give the focus back"
xdotool keyup --window "$window" space || fail "xdotool could not release space"
echo "ok: a focus loss is recorded as the release of the key held"

press_until_sensed Return 3 16 release
wait_until 60 "score" score_shown
echo "ok: Space mode: $(score_text)"
key Return
wait_until 30 "retry prompt" has_text "$retry_hex"
titles=$(texts_drawn "$title_hex")
key space

# Challenge 2, keypad mode.
wait_until 30 "second title screen" more_texts "$title_hex" "$titles"
key Down Return
gauges=$(texts_drawn "$gauge_hex")
wait_until 30 "second power gauge screen" more_texts "$gauge_hex" "$gauges"
key space space
charges=$(texts_drawn "$charge_hex")
wait_until 30 "second charge screen" more_texts "$charge_hex" "$charges"
for _ in 1 2 3; do
    press_until_sensed KP_1 9 4 tap
    press_until_sensed KP_2 9 8 tap
done
key --delay 0 KP_1 KP_2 KP_1 KP_2
press_until_sensed Return 3 16 release
scores=$(calls | grep -c "^outtextxy 100 100 $score_hex_prefix")
more_scores() { [ "$(calls | grep -c "^outtextxy 100 100 $score_hex_prefix")" -gt "$scores" ]; }
wait_until 60 "second score" more_scores
key Return
quit_at_retry
echo "ok: two challenges played and recorded: $(grep -c '^[0-9]' "$recording") events"

# The header: what made the recording, when, and with which options.
header=$(head -n 3 "$recording")
echo "$header" | sed -n 1p | grep -q "^# renda98 [0-9.]* key recording" || fail "no version line: $header"
echo "$header" | sed -n 2p | grep -Eq "^# recorded [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8}" || fail "no date: $header"
echo "$header" | sed -n 3p | grep -q "^# options: renda98 .*--record $recording" || fail "no options: $header"
mv "$work/trace" "$work/played.trace"

# The trace of the replay against the trace of the play; the first lines
# that differ when they do.
same_trace() {
    cmp -s "$work/played.trace" "$1" && return 0
    echo "--- first difference (played, then $2):" >&2
    diff "$work/played.trace" "$1" | head -n 8 >&2
    fail "the $2 trace is not the trace of the played session"
}

# --- Replay headless.
"$renda98" --headless --keys "$recording" --trace "$work/headless.trace" >"$work/out" 2>"$work/err" ||
    fail "the headless replay ended with status $?"
same_trace "$work/headless.trace" "headless replay"
echo "ok: the headless replay gives the played trace, $(wc -l <"$work/played.trace") lines"

# --- Replay in the window, fast, with live keys that must change nothing;
# F12 still saves a screenshot.
cd "$work" || fail "no work directory"
start_game --scale 1 --fps 500 --keys "$recording"
key Down Return space F12
wait_for_exit
[ "$status" -eq 0 ] || fail "the window replay ended with status $status, not 0"
grep -q "screenshot saved to" "$work/err" || fail "F12 saved no screenshot during the replay"
same_trace "$work/trace" "window replay"
echo "ok: the window replay ignores live keys and gives the played trace"

# --- A session stopped by closing the window: its recording ends there
# (`N end`), and its replay in the window stops there too, as a headless
# one does, rather than playing on with no keys. The replay is waited for
# by its exit alone: at 500 frames a second it may be over before its
# window could be looked for.
start_game --scale 1 --record "$work/closed.keys"
key Return
wait_until 30 "power gauge screen" has_text "$gauge_hex"
key space
wait_frames 20
"$x11_poke" close "$window" || fail "could not ask the window to close"
wait_for_exit
[ "$status" -eq 0 ] || fail "the window closed ended the run with status $status, not 0"
end_frame=$(sed -n 's/^\([0-9]*\) end$/\1/p' "$work/closed.keys")
[ -n "$end_frame" ] || fail "the recording of the closed session has no end line: $(tail -n 3 "$work/closed.keys")"
mv "$work/trace" "$work/played.trace"
env --default-signal=INT,HUP "$renda98" --trace "$work/trace" --scale 1 --fps 500 --keys "$work/closed.keys" \
    >"$work/out" 2>"$work/err" &
game_pid=$!
wait_for_exit 60
[ "$status" -eq 0 ] || fail "the window replay of the closed session ended with status $status, not 0"
same_trace "$work/trace" "window replay of the closed session"
echo "ok: the window replay of a session closed at frame $end_frame stops there with the played trace"

# --- Events between two polls of a frame, scripted: the title left, the
# gauge fixed and left, Space hit between the charge screen's polls, the
# launch; the window and the headless run take each in at the same poll.
{
    printf '3 down return\n4 up return\n30 down space\n31 up space\n50 down space\n51 up space\n'
    for frame in $(seq 70 4 200); do printf '%s.1 down space\n%s.2 up space\n' "$frame" $((frame + 2)); done
    printf '230.2 down return\n240.3 up return\n'
} >"$work/sub_frame.keys"
"$renda98" --headless --frames 400 --keys "$work/sub_frame.keys" --trace "$work/played.trace" >"$work/out" 2>"$work/err" ||
    fail "the headless run of the scripted events ended with status $?"
grep -q "^pc98key 4 6 16$" "$work/played.trace" || fail "the scripted Space was never sensed on the charge screen"
start_game --scale 1 --fps 500 --frames 400 --keys "$work/sub_frame.keys"
wait_for_exit
[ "$status" -eq 0 ] || fail "the window run of the scripted events ended with status $status, not 0"
same_trace "$work/trace" "window run of the scripted events between polls"
echo "ok: events scripted between the polls of a frame go in at the same poll in the window as headless"

echo "replay test passed in $(($(date +%s) - started))s"
