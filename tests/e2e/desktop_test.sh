#!/usr/bin/env bash
# The window under a real window manager (openbox) on virtual X screens
# (Xvfb) of a laptop's and a desktop's size: the window's frame takes room
# too, and the picture must be wholly on the screen. By default the window
# is the largest of the picture's shape that fits with its frame, and the
# picture fills it, sharp at any size; resized, the window keeps the shape; fullscreen, the picture fills the
# screen's height or width; a --scale asked for is the largest whole factor
# up to it that fits, with a word on stderr when it does not.
#
#   desktop_test.sh RENDA98 XWD_COMPARE X11_POKE
#
# Every wait is keyed off what the game and the X server say, bounded in time.
set -u

renda98=$(realpath "$1")
xwd_compare=$(realpath "$2")
x11_poke=$(realpath "$3")
total_limit=240  # seconds for the whole test
. "$(dirname "$0")/xplay.sh"
# openbox stays connected for the whole of each screen's life, so the
# screen never resets but in the moment between the probe that it answers
# and openbox connecting, when a busy machine's reset refused openbox: a
# screen that does not reset.
xvfb_noreset=yes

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
    local probe probe_pid tries
    wm_up_or_gone() { wm_running || ! kill -0 "$other_pid" 2>/dev/null; }
    framed() {
        local first
        first=$(xdotool search --class xlogo 2>/dev/null | head -n 1)
        [ -n "$first" ] && xprop -id "$first" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = '
    }
    for _ in 1 2 3; do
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

# The frame openbox puts around the window: LEFT RIGHT TOP BOTTOM.
frame() { xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ,; }
# fills ROWS: the window, frame and all, is wholly on the screen and as
# large as fits on it, to a pixel: it reaches across the screen or down it;
# and it is of the picture's shape (640 x ROWS), to a pixel.
fills() {
    local x y w h left right top bottom sw=${screen_size%x*} sh=${screen_size#*x}
    read -r x y w h <<<"$(placed)"
    read -r left right top bottom <<<"$(frame)"
    [ -n "$bottom" ] || return 1
    [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] && [ $((x + w + right)) -le "$sw" ] &&
        [ $((y + h + bottom)) -le "$sh" ] || return 1
    [ $((w + left + right)) -ge $((sw - 1)) ] || [ $((h + top + bottom)) -ge $((sh - 1)) ] || return 1
    of_shape "$1"
}
# of_shape ROWS: the window is of the picture's shape, 640 x ROWS, to a pixel.
of_shape() {
    local x y w h
    read -r x y w h <<<"$(placed)"
    local off=$((w * $1 - h * 640))
    [ "${off#-}" -le 640 ]
}

# case SCREEN PICTURE MESSAGE OPTION...: on a SCREEN under openbox the game
# with OPTIONs shows its PICTURE (W x H; `fill` for the largest window that
# fits, of the picture's shape, fill:480 for the 4:3 one; `screen` or
# screen:480 for a window the size of the screen) wholly on the screen, and says MESSAGE on stderr (none when
# empty). A filled picture is the title as the headless run draws it.
case_on() {
    local picture=$2 message=$3 rows
    screen_size=$1
    shift 3
    start_desktop
    start_game "$@"
    # Where the window was last seen goes into placement.log, which a failure shows.
    window_placed() {
        echo "X Y W H: $(placed); frame $(frame)" >"$work/placement.log"
        case $picture in
            fill*) fills "$rows" ;;
            screen*) on_screen "${screen_size%x*}" "${screen_size#*x}" ;;
            *) on_screen "${picture%x*}" "${picture#*x}" ;;
        esac
    }
    rows=400
    case $picture in *:480) rows=480 ;; esac
    wait_until 30 "$picture window wholly on the $screen_size screen" window_placed
    case $picture in
        *:480) wait_until 30 "the 4:3 title filling the window" shows_title 4:3 fitted ;;
        fill | screen) wait_until 30 "the title filling the window" shows_title fitted ;;
    esac
    # The whole picture, the game held still by a pause.
    case $picture in
        fill* | screen*)
            key Pause
            wait_until 30 "the title saying paused" paused_title
            held_still "the pause"
            if [ "$rows" = 480 ]; then shows_flip 4:3 "$held_at"; else shows_flip "$held_at"; fi
            echo "ok: $(cat "$work/compare.log")"
            ;;
    esac
    # Resized by the player, the window keeps the picture's shape (openbox
    # holds a resize to the aspect it asks for), and the picture fills it.
    case $picture in
        fill*)
            key Pause
            wait_until 30 "the title without paused" running_title
            local before
            before=$(placed)
            resized() {
                xdotool windowsize "$window" 1000 700 >/dev/null 2>&1
                echo "X Y W H: $(placed); frame $(frame)" >"$work/placement.log"
                [ "$(placed)" != "$before" ] && of_shape "$rows"
            }
            wait_until 30 "a resized window of the picture's shape" resized
            if [ "$rows" = 480 ]; then
                wait_until 30 "the 4:3 title filling the resized window" shows_title 4:3 fitted
            else
                wait_until 30 "the title filling the resized window" shows_title fitted
            fi
            echo "ok: resized to 1000x700, the window keeps the shape: $(cat "$work/compare.log")"
            ;;
    esac
    if [ -n "$message" ]; then
        grep -qxF "renda98: $message" "$work/err" || fail "on $screen_size, $* did not say '$message': $(cat "$work/err")"
    else
        # Beside the screenshots F12 saved.
        said=$(grep -v '^renda98: screenshot saved to ' "$work/err")
        [ -z "$said" ] || fail "on $screen_size, $* said: $said"
    fi
    echo "ok: renda98 ${*:-(no options)} on $screen_size under openbox: $(placed | awk '{ print $3 "x" $4 " at " $1 "," $2 }')${message:+, saying \"$message\"}"
    stop "$game_pid" "$other_pid" "$xvfb_pid"
    wait 2>/dev/null
    game_pid="" other_pid="" xvfb_pid=""
}

# 1280 x 800: twice the picture is the whole screen, which the frame leaves
# no room for: the largest window that fits, the picture at no whole
# factor.
"$renda98" --headless --frames 2 --snap 2:"$work/title.png" >/dev/null 2>&1 || fail "headless snap failed"
cd "$work" || fail "no work directory"  # where F12 saves its screenshots
case_on 1280x800 fill ""
case_on 1280x800 fill:480 "" --aspect 4:3
case_on 1280x800 640x400 "--scale 2 does not fit the 1280 x 800 desktop; the window opens at scale 1" --scale 2
# 1366 x 768, fullscreen: the picture fills the screen's height.
case_on 1366x768 screen "" --fullscreen
case_on 1366x768 screen:480 "" --fullscreen --aspect 4:3
# 1920 x 1200: three times the picture is the whole screen.
case_on 1920x1200 fill ""
case_on 1920x1200 1280x800 "--scale 3 does not fit the 1920 x 1200 desktop; the window opens at scale 2" --scale 3
case_on 1920x1200 1280x960 "" --scale 2 --aspect 4:3
echo "desktop test passed in $(($(date +%s) - started))s"
