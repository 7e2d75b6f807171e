#!/usr/bin/env bash
# The window's help (F1) and pause (the Pause key, and a focus loss where the
# settings file asks for it): while either is up no frame of the game runs,
# the window still answers (F12 saves a screenshot), a pause draws nothing
# over the picture and says "paused" in the title, and the run's trace and
# recording are those of a run never held: a key script watched with pauses
# traces as it does headless, and a session played and recorded with
# pauses, keys pressed during them left out, replays headless to its trace.
#
#   pause_test.sh RENDA98 XWD_COMPARE X11_POKE
#
# Every wait is keyed off what the game writes (its trace, its title, its
# messages) and bounded in time.
set -u

renda98=$(realpath "$1")
xwd_compare=$(realpath "$2")
x11_poke=$(realpath "$3")
demo=$(realpath "$(dirname "$0")/../../demos/space.keys")
total_limit=240  # seconds for the whole test
. "$(dirname "$0")/xplay.sh"

goes_on() {
    local at=$held_at
    wait_until 30 "frames running again after $1" more_flips "$at"
}

start_xvfb
cd "$work" || fail "no work directory"

# --- A key script watched in the window (the default size: the picture
# fills it at no whole factor), held by Pause and by F1 on the way; the
# headless run of the script gives the same trace.
start_game --keys "$demo"
key Pause
wait_until 30 "the title saying paused" paused_title
held_still "the pause"
shows_flip "$held_at" --keys "$demo"
echo "ok: paused at flip $held_at: '$(xdotool getwindowname "$window")'; $(cat "$work/compare.log")"
key Pause
wait_until 30 "the title without paused" running_title
goes_on "the second Pause"
wait_frames 20
key F1
held_still "the help"
(shows_flip "$held_at" --keys "$demo") 2>/dev/null && fail "the help is not over the picture: $(cat "$work/compare.log")"
running_title || fail "the help put '$(xdotool getwindowname "$window")' in the title"
# F12 saved what the screen showed: the picture with the help over it.
cp "$(last_shot)" "$work/help_en.png" || fail "no screenshot of the help"
xwd -id "$window" -silent -out "$work/help.xwd" || fail "xwd could not dump the window"
"$xwd_compare" "$work/help.xwd" "$work/help_en.png" 0 0 640 400 fitted >"$work/compare.log" 2>&1 ||
    fail "the window does not show the help F12 saved: $(cat "$work/compare.log")"
echo "ok: the help holds the game at flip $held_at, over the picture"
key a  # any key closes the help, and is not the game's
goes_on "a key closed the help"
wait_for_exit 120
[ "$status" -eq 0 ] || fail "the watched script ended with status $status"
"$renda98" --headless --keys "$demo" --trace "$work/headless.trace" >/dev/null 2>&1 || fail "headless run failed"
cmp -s "$work/trace" "$work/headless.trace" ||
    fail "the watched script with a pause and the help traces otherwise than headless: $(diff "$work/trace" "$work/headless.trace" | head -n 4)"
echo "ok: the script watched with a pause and the help gives its headless trace, $(wc -l <"$work/trace") lines"

# --- The help in Japanese under a Japanese locale: inside its box (where
# the game's picture is cleared) the window shows other text than the
# English help's.
LANG=C.UTF-8 LANGUAGE=ja start_game --scale 1
key F1
held_still "the Japanese help"
cp "$(last_shot)" "$work/help_ja.png" || fail "no screenshot of the Japanese help"
xwd -id "$window" -silent -out "$work/help.xwd" || fail "xwd could not dump the window"
"$xwd_compare" "$work/help.xwd" "$work/help_ja.png" 0 0 640 400 >"$work/compare.log" 2>&1 ||
    fail "the window does not show the Japanese help F12 saved: $(cat "$work/compare.log")"
"$xwd_compare" "$work/help.xwd" "$work/help_en.png" 40 48 560 300 >"$work/compare.log" 2>&1 &&
    fail "the help under a Japanese locale is the English one"
echo "ok: the help in Japanese: $(grep -o '[0-9]* pixels differ' "$work/compare.log") in the box from the English"
kill -s TERM "$game_pid"
wait_for_exit 30

# --- Played live and recorded, paused with keys pressed meanwhile: they
# reach neither the game nor the recording, and the recording replays to
# the played trace.
recording="$work/played.keys"
start_game --scale 1 --record "$recording"
key Return
wait_until 30 "power gauge screen" has_text "$gauge_hex"
key Pause
wait_until 30 "the title saying paused" paused_title
held_still "the pause"
key space space Return
held_still "the pause, keys pressed"
key Pause
goes_on "Pause again"
key space
wait_frames 10
kill -s TERM "$game_pid"
wait_for_exit 30
played=$(flips)
[ "$(grep -c ' down space$' "$recording")" -eq 1 ] ||
    fail "the recording holds other than the one Space after the pause: $(grep -E '^[0-9]' "$recording")"
[ "$(grep -c ' down return$' "$recording")" -eq 1 ] ||
    fail "the recording holds other than the one Return before the pause: $(grep -E '^[0-9]' "$recording")"
"$renda98" --headless --keys "$recording" --frames "$played" --trace "$work/replay.trace" >/dev/null 2>&1 ||
    fail "the headless replay failed"
cmp -s "$work/trace" "$work/replay.trace" ||
    fail "the recording of a paused session replays otherwise: $(diff "$work/trace" "$work/replay.trace" | head -n 4)"
echo "ok: a session paused with keys pressed meanwhile replays from its recording to its trace, $played frames"

# --- A focus loss pauses where the settings file says so, and the focus
# back goes on; without the setting it does not.
start_other_window 64x64+1500+1100
mkdir -p "$XDG_CONFIG_HOME/renda98"
for setting in yes no; do
    echo "pause-on-focus-loss = $setting" >"$XDG_CONFIG_HOME/renda98/renda98.conf"
    start_game --scale 1
    xdotool windowfocus --sync "$window" || fail "xdotool could not give the game the focus"
    wait_frames 5
    xdotool windowfocus --sync "$other" || fail "xdotool could not move the focus"
    if [ "$setting" = yes ]; then
        wait_until 30 "the title saying paused on the focus lost" paused_title
        held_still "the focus elsewhere"
        xdotool windowfocus --sync "$window" || fail "xdotool could not give the focus back"
        wait_until 30 "the title without paused with the focus back" running_title
        goes_on "the focus came back"
        echo "ok: pause-on-focus-loss = yes: the focus lost pauses at flip $held_at, the focus back goes on"
    else
        answered "with the focus elsewhere"
        wait_frames 10
        running_title || fail "the focus lost paused without pause-on-focus-loss"
        echo "ok: pause-on-focus-loss = no: the focus lost does not pause"
    fi
    kill -s TERM "$game_pid"
    wait_for_exit 30
done

echo "pause test passed in $(($(date +%s) - started))s"
