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

renda98=$(realpath "$1")
xwd_compare=$(realpath "$2")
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
    { [ "$(grep -c '^renda98: ' "$work/err")" -eq 1 ] &&
        grep -q '^renda98: cannot open a window: no X11 or Wayland display found' "$work/err"; } ||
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
geometry() { xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p'; }
sized() { [ "$(geometry)" = "$1" ]; }

# --- One whole challenge.
start_game --scale 2 --stats

# The title's logo and instruction line stand still: the window shows them
# as the headless run draws them in its first frame.
"$renda98" --headless --frames 2 --snap 2:"$work/title.png" >/dev/null 2>&1 || fail "headless snap failed"
wait_until 30 "the title in the window as drawn headless" shows_title
echo "ok: $(cat "$work/compare.log")"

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

# --- The window's own keys on the title screen, with no window manager:
# Alt+Return and F11 fill the screen with the whole picture, centred, and
# give the window back as it was; F12 saves a screenshot; and none of them
# reaches the game, neither as a character nor as a key of the key map (only
# Alt, the PC-98's GRPH, is a key of its own).
cd "$work" || fail "no work directory"
start_game --scale 2 --record "$work/keys.rec"
for press in alt+Return F11; do
    key "$press"
    wait_until 30 "a window the size of the screen after $press" sized "$screen_size"
    wait_until 30 "the whole title, centred, in fullscreen after $press" shows_title
    echo "ok: $press: $(cat "$work/compare.log")"
    key "$press"
    wait_until 30 "the window back at 1280x800 after $press again" sized 1280x800
    wait_until 30 "the whole title in the window after $press again" shows_title
done
key F12
screenshot_saved() { grep -q "screenshot saved to" "$work/err"; }
wait_until 30 "a screenshot from F12" screenshot_saved
wait_frames 5
kill -s TERM "$game_pid"
wait_for_exit 30
calls | grep -q '^getch' && fail "a window key reached the game as a character: $(calls | grep -m 1 '^getch')"
leaked=$(grep -E '^[0-9]' "$work/keys.rec" | grep -Ev ' (down|up) grph$| end$')
[ -z "$leaked" ] || fail "a window key reached the game's keyboard: $leaked"
echo "ok: Alt+Return, F11 and F12 toggle and save and reach nothing of the game"

# --- Started fullscreen, with no window manager: the picture fills the
# screen's width, at no whole factor; with --scale, at the whole factor.
start_game --fullscreen
wait_until 30 "a window the size of the screen with --fullscreen" sized "$screen_size"
wait_until 30 "the title filling the screen's width with --fullscreen" shows_title fitted
echo "ok: --fullscreen: $(cat "$work/compare.log")"
kill -s TERM "$game_pid"
wait_for_exit 30
start_game --fullscreen --scale 2
wait_until 30 "a window the size of the screen with --fullscreen --scale 2" sized "$screen_size"
wait_until 30 "the whole title, centred, with --fullscreen --scale 2" shows_title
echo "ok: --fullscreen --scale 2: $(cat "$work/compare.log")"
kill -s TERM "$game_pid"
wait_for_exit 30

# --- A window resized by hand, with --scale: the picture at the largest
# whole factor that fits, centred; then the 4:3 picture, its rows all of one weight.
start_game --scale 2
# Asked again until it holds: a window that is still being mapped may take
# its own size back.
resized() { xdotool windowsize "$window" 1000 700 && sized 1000x700; }
wait_until 30 "a window of 1000x700" resized
wait_until 30 "the title in the resized window" shows_title
echo "ok: resized: $(cat "$work/compare.log")"
kill -s TERM "$game_pid"
wait_for_exit 30
# Without --scale the picture follows the window at any size.
for shape in 1:1 4:3; do
    fitted=(fitted); [ "$shape" = 4:3 ] && fitted+=(4:3)
    start_game --aspect "$shape"
    resized() { xdotool windowsize "$window" 1200 740 && sized 1200x740; }
    wait_until 30 "a window of 1200x740" resized
    wait_until 30 "the $shape title filling the resized window" shows_title "${fitted[@]}"
    echo "ok: resized, $shape: $(cat "$work/compare.log")"
    kill -s TERM "$game_pid"
    wait_for_exit 30
done
for scale in 2 1; do
    start_game --scale "$scale" --aspect 4:3
    wait_until 30 "the title in the 4:3 window at scale $scale" shows_title 4:3
    echo "ok: 4:3 at scale $scale: $(cat "$work/compare.log")"
    kill -s TERM "$game_pid"
    wait_for_exit 30
done
# The same through SDL's renderer, as with a GPU (here the one a player can
# name, SDL's software renderer).
SDL_RENDER_DRIVER=software start_game --scale 2 --aspect 4:3
wait_until 30 "the title in the 4:3 window drawn by SDL's renderer" shows_title 4:3
echo "ok: 4:3 through SDL's renderer: $(cat "$work/compare.log")"
kill -s TERM "$game_pid"
wait_for_exit 30
# And at no whole factor: the page copied at the factor above by the
# renderer, then scaled down linearly.
for shape in 1:1 4:3; do
    fitted=(fitted); [ "$shape" = 4:3 ] && fitted+=(4:3)
    SDL_RENDER_DRIVER=software start_game --fullscreen --aspect "$shape"
    wait_until 30 "a window the size of the screen drawn by SDL's renderer" sized "$screen_size"
    wait_until 30 "the $shape title filling the screen, drawn by SDL's renderer" shows_title "${fitted[@]}"
    echo "ok: $shape fullscreen through SDL's renderer: $(cat "$work/compare.log")"
    kill -s TERM "$game_pid"
    wait_for_exit 30
done

# --- A scale too big for the screen: the largest that fits, and a word why.
start_game --scale 3
sized 1280x800 || fail "--scale 3 on a $screen_size screen opened a window of $(geometry)"
grep -q "^renda98: --scale 3 does not fit the ${screen_size/x/ x } desktop; the window opens at scale 2$" "$work/err" ||
    fail "--scale 3 too big for the screen is not explained on stderr"
kill -s TERM "$game_pid"
wait_for_exit 30
echo "ok: --scale 3 opens at scale 2 on a $screen_size screen, saying so"

# --- A signal ends the run at once and cleanly, from any scene: status 0
# and the whole trace written, ending in the middle of a frame of the title
# (the platform closes graphics; the game never called closegraph). HUP is
# the terminal the game was started from closing.
# The recording ends where the run did, and replays headless to the trace.
for signal in TERM INT HUP; do
    rm -f "$work/signal.keys"
    start_game --scale 2 --record "$work/signal.keys"
    kill -s "$signal" "$game_pid"
    wait_for_exit 30
    [ "$status" -eq 0 ] || fail "SIG$signal ended the game with status $status, not 0"
    [ -z "$(tail -c 1 "$work/trace")" ] || fail "after SIG$signal the trace ends in the middle of a line"
    calls | grep -q '^closegraph$' && fail "after SIG$signal the trace shows a closegraph the game never called"
    # At most a few minutes of the title past the end, were it played past.
    "$renda98" --headless --frames 20000 --keys "$work/signal.keys" --trace "$work/signal.trace" ||
        fail "the recording of the run ended by SIG$signal does not replay"
    cmp -s "$work/trace" "$work/signal.trace" ||
        fail "after SIG$signal the recording replays to another trace (the recording ends: $(tail -n 1 "$work/signal.keys"))"
    echo "ok: SIG$signal ends the run with status 0, its recording replays to its trace"
done

echo "window test passed in $(($(date +%s) - started))s"
