#!/usr/bin/env bash
# The window under a real window manager (openbox) on virtual X screens
# (Xvfb) of a laptop's and a desktop's size: the window's frame takes room
# too, and the picture must be wholly on the screen, at the largest scale
# that fits with the frame (2 at most by default), with a word on stderr
# when the --scale asked for does not fit.
#
#   desktop_test.sh RENDA98
#
# Every wait is keyed off what the game and the X server say, bounded in time.
set -u

renda98=$1
total_limit=240  # seconds for the whole test
. "$(dirname "$0")/xplay.sh"

# The client window's place and size on the root window: X Y W H.
placed() { xwininfo -id "$window" | awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'; }
# on_screen W H: the window is W x H and wholly on the screen.
on_screen() {
    local x y w h
    read -r x y w h <<<"$(placed)"
    [ "$w" = "$1" ] && [ "$h" = "$2" ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] &&
        [ $((x + w)) -le "${screen_size%x*}" ] && [ $((y + h)) -le "${screen_size#*x}" ]
}
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# A virtual screen with openbox managing it, as a player's desktop is: it
# has framed a window (xlogo), and so takes the game's as a running desktop
# does. A window mapped while openbox is still starting up is now and then
# never mapped at all (which SDL waits for): such a window is closed and
# another tried. A display Xvfb found free can still be taken by another X
# server starting at the same moment (see start_xvfb), which openbox then
# cannot open: then another screen, up to three times.
start_desktop() {
    local attempt probe probe_pid tries
    wm_up_or_gone() { wm_running || ! kill -0 "$other_pid" 2>/dev/null; }
    framed() {
        local first
        first=$(xdotool search --class xlogo 2>/dev/null | head -n 1)
        [ -n "$first" ] && xprop -id "$first" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = '
    }
    for attempt in 1 2 3; do
        start_xvfb
        openbox --sm-disable >"$work/openbox.log" 2>&1 &
        other_pid=$!
        wait_until 30 "openbox managing the screen" wm_up_or_gone
        if kill -0 "$other_pid" 2>/dev/null && wm_running; then
            for probe in 1 2 3 4 5; do
                xlogo >"$work/xlogo.log" 2>&1 &
                probe_pid=$!
                tries=0
                # A running openbox frames a window at once; each try waits longer.
                until framed || [ "$tries" -ge $((10 * probe)) ]; do
                    sleep 0.1
                    tries=$((tries + 1))
                done
                stop "$probe_pid"
                wait "$probe_pid" 2>/dev/null
                [ "$tries" -lt $((10 * probe)) ] && return 0
                echo "note: openbox on $DISPLAY did not frame window $probe in $probe s; another" >&2
            done
        else
            echo "note: openbox could not take display $DISPLAY: $(head -n 1 "$work/openbox.log"); another screen" >&2
        fi
        stop "$other_pid" "$xvfb_pid"
        wait 2>/dev/null
        other_pid="" xvfb_pid=""
    done
    fail "no screen openbox could manage after three tries"
}

# case SCREEN PICTURE MESSAGE OPTION...: on a SCREEN under openbox the game
# with OPTIONs shows its PICTURE (W x H) wholly on the screen, and says
# MESSAGE on stderr (none when empty).
case_on() {
    local picture=$2 message=$3
    screen_size=$1
    shift 3
    start_desktop
    start_game "$@"
    # Where the window was last seen goes into placement.log, which a failure shows.
    window_placed() { echo "X Y W H: $(placed)" >"$work/placement.log"; on_screen "${picture%x*}" "${picture#*x}"; }
    wait_until 30 "$picture window wholly on the $screen_size screen" window_placed
    if [ -n "$message" ]; then
        grep -qxF "renda98: $message" "$work/err" || fail "on $screen_size, $* did not say '$message': $(cat "$work/err")"
    else
        [ ! -s "$work/err" ] || fail "on $screen_size, $* said: $(cat "$work/err")"
    fi
    echo "ok: renda98 ${*:-(no options)} on $screen_size under openbox: $(placed | awk '{ print $3 "x" $4 " at " $1 "," $2 }')${message:+, saying \"$message\"}"
    stop "$game_pid" "$other_pid" "$xvfb_pid"
    wait 2>/dev/null
    game_pid="" other_pid="" xvfb_pid=""
}

# 1280 x 800: twice the picture is the whole screen, which the frame leaves
# no room for.
case_on 1280x800 640x400 ""
case_on 1280x800 640x400 "--scale 2 does not fit the 1280 x 800 desktop; the window opens at scale 1" --scale 2
# 1920 x 1200: three times the picture is the whole screen.
case_on 1920x1200 1280x800 ""
case_on 1920x1200 1280x800 "--scale 3 does not fit the 1920 x 1200 desktop; the window opens at scale 2" --scale 3
case_on 1920x1200 1280x960 "" --scale 2 --aspect 4:3
echo "desktop test passed in $(($(date +%s) - started))s"
