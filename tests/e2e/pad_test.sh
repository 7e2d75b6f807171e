#!/usr/bin/env bash
# The game on a gamepad and on a laptop's keys, as a player meets them: the
# real program in a real window under Xvfb, with SDL's virtual joystick
# preloaded into it (virtual_pad) and the keyboard remapped: Z to keypad 1
# by the player's settings file, X to keypad 2 by --map over the file's
# keypad 3. The pad is plugged in on the title screen, plays a whole
# challenge in the Space mode and one in the alternating mode; Z and X play a
# third; the focus lost or the pad pulled out with a button held lets go of
# its key; plugged in again, Back ends the game. The recording, replayed headless without any
# remap or pad, gives the trace of the played session line for line. Then a
# slow game (10 frames a second) takes a press made as its pad comes.
#
#   pad_test.sh RENDA98 VIRTUAL_PAD
#
# Every wait is keyed off the trace the game writes and bounded in time.
set -u

game=$(realpath "$1")
virtual_pad=$(realpath "$2")
total_limit=240  # seconds for the whole test
. "$(dirname "$0")/xplay.sh"

# The game with the pad preloaded; a sanitized build wants its runtimes
# loaded first.
runtimes=$(ldd "$game" | awk '/lib(asan|ubsan)\.so/ { printf "%s ", $3 }')
renda98="$work/renda98-with-pad"
printf '#!/bin/sh\nLD_PRELOAD="%s%s" VIRTUAL_PAD_FIFO="%s" exec "%s" "$@"\n' \
    "$runtimes" "$virtual_pad" "$work/pad" "$game" >"$renda98"
chmod +x "$renda98"
mkfifo "$work/pad" || fail "no pipe for the pad"
# Open both ways: never blocks, and stays open however the game fares.
exec {pad_fd}<>"$work/pad"

pad() { printf '%s\n' "$@" >&"$pad_fd" || fail "cannot work the pad"; }
# pad_press_until_sensed BUTTON GROUP BIT HOW: press_until_sensed (xplay.sh)
# with a pad's button.
pad_press_until_sensed() {
    local button=$1 group=$2 bit=$3 how=$4 before
    before=$(samples "$group" "$bit" 1)
    pad "down $button"
    wait_until 30 "sample of pad:$button down" more_samples "$group" "$bit" 1 "$before"
    [ "$how" = hold ] && return 0
    before=$(samples "$group" "$bit" 0)
    pad "up $button"
    [ "$how" = tap ] && wait_until 30 "sample of pad:$button up" more_samples "$group" "$bit" 0 "$before"
    return 0
}
# scene_count HEX before a scene is left, then wait_until ... seen HEX "$shown":
# the scene that draws HEX has drawn it again since.
scene_count() { shown=$(texts_drawn "$1"); }
seen() { [ "$(texts_drawn "$1")" -gt "$2" ]; }

recording="$work/recording.keys"
mkdir -p "$XDG_CONFIG_HOME/renda98"
printf '# a laptop\nmap = Z=kp1\nmap = X=kp3  # the command line says kp2\n' >"$XDG_CONFIG_HOME/renda98/renda98.conf"
start_xvfb
# A second window to take the focus away from the game's.
start_other_window 64x64+1500+1100
start_game --scale 1 --record "$recording" --map X=kp2
# A player's window has the keyboard, and SDL takes in a pad's presses only then.
xdotool windowfocus --sync "$window" || fail "xdotool could not focus the game"

# --- Challenge 1, Space mode, on the pad plugged in now.
pad plug
scene_count "$gauge_hex"
pad "down start" "up start"
wait_until 30 "power gauge screen after Start" seen "$gauge_hex" "$shown"
pad "down a" "up a" "down a" "up a"
wait_until 30 "charge screen after South twice" has_text "$charge_hex"
for _ in 1 2 3 4 5 6; do pad_press_until_sensed a 6 16 tap; done
# The keyboard's Space and the pad's south button held together: the pad let
# go first, Space stays down until the keyboard's Space lets go too.
last_sample() { calls | awk -v g="$1" '$1 == "pc98key" && $2 == 4 && $3 == g { v = $4 } END { print v + 0 }'; }
press_until_sensed space 6 16 hold
pad "down a"
wait_frames 3
pad "up a"
wait_frames 5
[ $(($(last_sample 6) & 16)) -ne 0 ] || fail "Space let go when the pad's button was, the keyboard's still held"
before=$(samples 6 16 0)
xdotool keyup --window "$window" space || fail "xdotool could not release space"
wait_until 30 "Space up once the keyboard lets go too" more_samples 6 16 0 "$before"
echo "ok: Space held by the keyboard and the pad stays down until both let go"
pad_press_until_sensed b 3 16 release
wait_until 60 "score" score_shown
echo "ok: Space mode on the pad: $(score_text)"
scene_count "$retry_hex"
pad "down start" "up start"
wait_until 30 "retry prompt" seen "$retry_hex" "$shown"
scene_count "$title_hex"
pad "down a" "up a"

# --- Challenge 2, alternating mode: d-pad down, then the shoulders in turn.
wait_until 30 "second title screen" seen "$title_hex" "$shown"
scene_count "$gauge_hex"
pad "down dpdown" "up dpdown" "down start" "up start"
wait_until 30 "second power gauge screen" seen "$gauge_hex" "$shown"
scene_count "$charge_hex"
pad "down a" "up a" "down a" "up a"
wait_until 30 "second charge screen" seen "$charge_hex" "$shown"
for _ in 1 2 3 4; do
    pad_press_until_sensed leftshoulder 9 4 tap
    pad_press_until_sensed rightshoulder 9 8 tap
done
# The focus lost with a shoulder held: the window lets go of keypad 2.
pad_press_until_sensed rightshoulder 9 8 hold
before=$(samples 9 8 0)
xdotool windowfocus --sync "$other" || fail "xdotool could not move the focus"
wait_until 30 "keypad 2 let go when the focus is lost" more_samples 9 8 0 "$before"
pad "up rightshoulder"
xdotool windowfocus --sync "$window" || fail "xdotool could not give the focus back"
echo "ok: a focus loss lets go of the key a pad's button held"
pad_press_until_sensed b 3 16 release
scores=$(calls | grep -c "^outtextxy 100 100 $score_hex_prefix")
more_scores() { [ "$(calls | grep -c "^outtextxy 100 100 $score_hex_prefix")" -gt "$scores" ]; }
wait_until 60 "second score" more_scores
scene_count "$retry_hex"
pad "down b" "up b"
wait_until 30 "second retry prompt" seen "$retry_hex" "$shown"
scene_count "$title_hex"
pad "down a" "up a"
echo "ok: alternating mode on the pad's shoulders"

# --- Challenge 3, alternating mode again, on a laptop's Z and X; the pad
# pulled out with its left shoulder held lets keypad 1 go.
wait_until 30 "third title screen" seen "$title_hex" "$shown"
scene_count "$gauge_hex"
key Return
wait_until 30 "third power gauge screen" seen "$gauge_hex" "$shown"
scene_count "$charge_hex"
key space space
wait_until 30 "third charge screen" seen "$charge_hex" "$shown"
pad_press_until_sensed leftshoulder 9 4 hold
before=$(samples 9 4 0)
pad unplug
wait_until 30 "keypad 1 let go when the pad is pulled out" more_samples 9 4 0 "$before"
echo "ok: a pad pulled out lets go of the key its button held"
for _ in 1 2 3 4; do
    press_until_sensed z 9 4 tap
    press_until_sensed x 9 8 tap
done
press_until_sensed Return 3 16 release
scores=$(calls | grep -c "^outtextxy 100 100 $score_hex_prefix")
wait_until 60 "third score" more_scores
scene_count "$retry_hex"
key Return
wait_until 30 "third retry prompt" seen "$retry_hex" "$shown"
echo "ok: alternating mode on Z and X"

# --- Plugged in again, Back is ESC and ends the game.
pad plug "down back"
wait_for_exit 30
[ "$status" -eq 0 ] || fail "the game ended with status $status, not 0"

# Each charge screen pulled the ball back from its post at 380, which it never
# leaves without a hit: the hits of its mode counted.
pulls=$(calls | awk -v gauge="$gauge_hex" -v charge="$charge_hex" '
    $1 == "outtextxy" && $4 == gauge { in_gauge = 1 }
    $1 == "outtextxy" && $4 == charge && in_gauge { in_gauge = 0; n++; least[n] = 380 }
    $1 == "circle" && $3 == 320 && $4 == 30 && n && $2 < least[n] { least[n] = $2 }
    END { for (i = 1; i <= n; i++) printf "%d ", least[i] }')
echo "ok: the ball pulled back to x $pulls"
read -r -a least <<<"$pulls"
[ "${#least[@]}" -eq 3 ] || fail "not three charge screens: $pulls"
for x in "${least[@]}"; do [ "$x" -lt 380 ] || fail "a charge screen's hits did not count: $pulls"; done
[ "$(calls | tail -n 1)" = "closegraph" ] || fail "closegraph is not the last call"

# The recording holds the PC-98 keys the game took in: keypad 1 and 2 and
# ESC, never the host's Z and X.
for key in kp1 kp2 space return esc down; do
    grep -q " down $key\$" "$recording" || fail "the recording has no down of $key"
done
grep -Eq " (down|up) (z|x|kp3)( |\$)" "$recording" && fail "the recording holds Z, X or keypad 3, not the keys they stand for"

# --- Replayed headless, with neither the remap nor the pad.
"$game" --headless --keys "$recording" --trace "$work/headless.trace" >"$work/out" 2>"$work/err" ||
    fail "the headless replay ended with status $?"
if ! cmp -s "$work/trace" "$work/headless.trace"; then
    diff "$work/trace" "$work/headless.trace" | head -n 8 >&2
    fail "the headless replay's trace is not the played one"
fi
echo "ok: the headless replay gives the played trace, $(wc -l <"$work/trace") lines"

# --- A pad plugged in and pressed at once, at a pace whose frames are longer
# than the window's looks at its events between them (20 ms): the pad is
# open before its first button comes, so Start, pressed as it comes, leaves
# the title.
start_game --scale 1 --fps 10
xdotool windowfocus --sync "$window" || fail "xdotool could not focus the game"
scene_count "$gauge_hex"
pad plug "down start" "up start"
wait_until 30 "power gauge screen after Start pressed as the pad came" seen "$gauge_hex" "$shown"
echo "ok: a pad's button pressed as the pad comes plays its key"
echo "pad test passed in $(($(date +%s) - started))s"
