# Playing the real game in a real window on a virtual X screen (Xvfb) with
# real key events (xdotool). Sourced by the end-to-end scripts and by the
# demo recorder; the caller sets `renda98` (the binary) and `total_limit`
# (seconds for the whole script) first. A program the caller runs beside the
# game (another window to take the focus) goes into `other_pid`, to be
# stopped with the rest.
#
# Every wait is keyed off what the game writes (its trace, its recording)
# and bounded in time, so a slow or loaded machine only makes a run slower.
# shellcheck shell=bash
# shellcheck disable=SC2154 # renda98, total_limit, xwd_compare and x11_poke are the caller's

work=$(mktemp -d /tmp/renda98-xplay-XXXXXX)
# The game reads the settings file found here, never a player's own.
export XDG_CONFIG_HOME="$work/config"
xvfb_pid=""
game_pid=""
other_pid=""
window=""
started=$(date +%s)

# stop PID...: asks each to end, and ends by force any still there after 5 s
# (a game stuck in a driver must not outlive its test).
stop() {
    local pid left tries=0
    kill "$@" 2>/dev/null
    while :; do
        left=""
        for pid in "$@"; do
            # Its state from /proc: gone, or a zombie waiting to be reaped, is ended.
            case $(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null) in "" | Z*) ;; *) left="$left $pid" ;; esac
        done
        [ -z "$left" ] && return 0
        [ "$tries" -ge 50 ] && break
        sleep 0.1
        tries=$((tries + 1))
    done
    # shellcheck disable=SC2086
    kill -s KILL $left 2>/dev/null
}

cleanup() {
    # shellcheck disable=SC2086
    stop $game_pid $other_pid $xvfb_pid
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for f in out err; do
        [ -s "$work/$f" ] && { echo "--- game std$f:" >&2; tail -n 20 "$work/$f" >&2; }
    done
    for f in "$work"/*.log; do
        [ -s "$f" ] && { echo "--- $(basename "$f"):" >&2; tail -n 10 "$f" >&2; }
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
        [ "$(date +%s)" -ge $((started + total_limit)) ] && fail "the run went over ${total_limit}s"
        if [ -n "$game_pid" ] && ! kill -0 "$game_pid" 2>/dev/null; then
            "$@" || fail "the game ended while waiting for $what"
            return 0
        fi
        sleep 0.05
    done
}

# The bytes of a text as the trace shows them: Shift-JIS in lowercase hex.
sjis_hex() { printf '%s' "$1" | iconv -f UTF-8 -t CP932 | od -An -tx1 | tr -d ' \n'; }

title_hex=$(sjis_hex 'スペースでゲームを選んで、リターンで決定！')
# shellcheck disable=SC2034 # the callers wait for these two scenes
gauge_hex=$(sjis_hex '自分のパワーを決定！')
# shellcheck disable=SC2034 # likewise
charge_hex=$(sjis_hex 'そして、リターンで発射！')
score_hex_prefix=$(sjis_hex 'あなたのポイントは')
retry_hex=$(sjis_hex 'もう一回やってくれますー？　　いいよ-＞スペース　　いや-＞ＥＳＣ')

# Trace lines without their comments.
calls() { sed 's/ #.*//' "$work/trace" 2>/dev/null; }
texts_drawn() { calls | grep -c " $1\$"; }
has_text() { [ "$(texts_drawn "$1")" -gt 0 ]; }
# Draws of TEXT so far are more than N: a scene that draws it every frame
# has run past a given point.
more_texts() { [ "$(texts_drawn "$1")" -gt "$2" ]; }
# Samples of key group G (pc98key 4 G) in which the key of bit value BIT is
# down (1) or up (0).
samples() { calls | awk -v g="$1" -v bit="$2" -v want="$3" \
    '$1 == "pc98key" && $2 == 4 && $3 == g && int($4 / bit) % 2 == want { n++ } END { print n + 0 }'; }
more_samples() { [ "$(samples "$1" "$2" "$3")" -gt "$4" ]; }
# shows_title [4:3] [fitted]: the window's picture shows the still part of the title
# (the logo and the instruction line) as the headless page $work/title.png
# has it; xwd_compare's verdict in $work/compare.log.
shows_title() {
    xwd -id "$window" -silent -out "$work/window.xwd" 2>"$work/compare.log" &&
        "$xwd_compare" "$work/window.xwd" "$work/title.png" 0 0 400 200 "$@" >"$work/compare.log" 2>&1
}

# Pages flipped so far; wait_frames N waits until N more have been, so that
# what the trace shows drawn before is on the screen.
flips() { calls | grep -c '^setactivepage'; }
more_flips() { [ "$(flips)" -gt "$1" ]; }
wait_frames() { local at; at=$(flips); wait_until 30 "$1 more frames" more_flips $((at + $1)); }
score_shown() { calls | grep -q "^outtextxy 100 100 $score_hex_prefix"; }
score_text() { sed -n "s/^outtextxy 100 100 ${score_hex_prefix}[0-9a-f]* # //p" "$work/trace" | head -n 1; }

key() { xdotool key --window "$window" "$@" || fail "xdotool could not type $*"; }

# press_until_sensed NAME GROUP BIT HOW: holds a key down until the charge
# screen has sensed it down; then with `hold` keeps it down, with `release`
# lets it go, and with `tap` lets it go and waits until it has been sensed up
# again too: one hit however fast or slow the frames come.
press_until_sensed() {
    local name=$1 group=$2 bit=$3 how=$4 before
    case $how in
        hold | release | tap) ;;
        *) fail "press_until_sensed: no way to press called '$how'" ;;
    esac
    before=$(samples "$group" "$bit" 1)
    xdotool keydown --window "$window" "$name" || fail "xdotool could not press $name"
    wait_until 30 "sample of $name down" more_samples "$group" "$bit" 1 "$before"
    [ "$how" = hold ] && return 0
    before=$(samples "$group" "$bit" 0)
    xdotool keyup --window "$window" "$name" || fail "xdotool could not release $name"
    [ "$how" = tap ] && wait_until 30 "sample of $name up" more_samples "$group" "$bit" 0 "$before"
    return 0
}

# The window's title says it is paused, or is the game's name alone.
paused_title() { xdotool getwindowname "$window" 2>/dev/null | grep -q 'paused'; }
running_title() { xdotool getwindowname "$window" 2>/dev/null | grep -qx 'renda98'; }
# Screenshots F12 said it saved (in the player's language, naming the file).
shots() { grep -c "/renda98-[0-9]*\.png" "$work/err"; }
last_shot() { grep -o "/[^ ]*/renda98-[0-9]*\.png" "$work/err" | tail -n 1; }
more_shots() { [ "$(shots)" -gt "$1" ]; }
# One F12 and its answer: the window has gone round its loop since (the
# screenshot goes into the current directory). Typed by x11_poke (the
# caller sets `x11_poke`), whose presses are never taken for an auto-repeat.
answered() {
    local before
    before=$(shots)
    "$x11_poke" tap "$window" F12 || fail "x11_poke could not type F12"
    wait_until 30 "a screenshot saved $1" more_shots "$before"
}
# held_still WHAT: the window answers twice more and no frame has run.
held_still() {
    local at
    answered "with $1 up"
    at=$(flips)
    answered "with $1 up"
    answered "with $1 up"
    [ "$(flips)" -eq "$at" ] || fail "$(($(flips) - at)) frames ran with $1 up"
    # shellcheck disable=SC2034 # the caller's: where the picture is held
    held_at=$at
}
# shows_flip [4:3] N OPTION...: the window's whole picture, filling it at
# any size, held with N flips in the trace (the frames run: each begins with
# its flip), is the headless page of flip N + 1, the first that shows what
# frame N drew (run with OPTIONs), box-filtered back to 640 x 400: nothing
# is drawn over it.
shows_flip() {
    local shape="" n
    [ "$1" = 4:3 ] && { shape=4:3; shift; }
    n=$(($1 + 1))
    shift
    xwd -id "$window" -silent -out "$work/held.xwd" || fail "xwd could not dump the window"
    "$renda98" --headless --frames "$n" --snap "$n:$work/held.png" "$@" >/dev/null 2>&1 || fail "headless snap failed"
    # shellcheck disable=SC2086
    "$xwd_compare" "$work/held.xwd" "$work/held.png" 0 0 640 400 fitted $shape >"$work/compare.log" 2>&1 ||
        fail "the held window does not show flip $n as drawn headless: $(cat "$work/compare.log")"
}
game_gone() { ! kill -0 "$game_pid" 2>/dev/null; }

# wait_for_exit [SECONDS]: waits up to SECONDS (60 if not given) for the
# game to end; its exit status into `status`.
wait_for_exit() {
    wait_until "${1:-60}" "end of the game" game_gone
    wait "$game_pid"
    status=$?
    game_pid=""
}

# A virtual screen on a free display number, with no window manager;
# DISPLAY names it. It resets when its last client leaves (keys held
# let go, the focus back to the root), unless `xvfb_noreset` is set.
screen_size=1600x1200
xvfb_noreset=
start_xvfb() {
    local tries
    for _ in 1 2 3; do
        rm -f "$work/display"
        Xvfb -displayfd 3 ${xvfb_noreset:+-noreset} -screen 0 "${screen_size}x24" -nolisten tcp 3>"$work/display" \
            >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        # shellcheck disable=SC2317 # called by wait_until
        display_written() { [ -s "$work/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; }
        wait_until 30 "display from Xvfb" display_written
        DISPLAY=":$(head -n 1 "$work/display")"
        export DISPLAY
        # The number is only what Xvfb found free: another X server starting
        # at the same moment (one that goes by lock files, which -displayfd
        # leaves out) can leave it unreachable. A client must get in.
        answers() { xdpyinfo >/dev/null 2>&1; }
        tries=0
        until answers || [ "$tries" -ge 50 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        answers && return 0
        echo "note: Xvfb's display $DISPLAY does not answer; starting another" >&2
        stop "$xvfb_pid"
        wait "$xvfb_pid" 2>/dev/null
    done
    fail "no Xvfb display that answers after three tries"
}

# start_other_window GEOMETRY: a second window (xlogo) to take the focus
# away from the game's, its process in `other_pid`, its window in `other`.
# A client that connects while the X server resets after the last one left
# is refused and ends at once: then another is started.
start_other_window() {
    find_other() { other=$(xdotool search --class xlogo 2>/dev/null | head -n 1); [ -n "$other" ]; }
    # shellcheck disable=SC2317 # called by wait_until
    other_up_or_gone() { find_other || ! kill -0 "$other_pid" 2>/dev/null; }
    for _ in 1 2 3 4 5; do
        xlogo -geometry "$1" >"$work/xlogo.log" 2>&1 &
        other_pid=$!
        wait_until 30 "second window" other_up_or_gone
        find_other && return 0
        echo "note: the second window could not open ($(head -c 200 "$work/xlogo.log")); starting another" >&2
    done
    fail "no second window after five tries"
}

# start_game OPTION...: the game in a window tracing into $work/trace, once
# it has drawn its title; its window id into `window`.
start_game() {
    rm -f "$work/trace"
    # A job started with & would ignore SIGINT, as a player's game does not;
    # nor does it ignore SIGHUP, as a test run under nohup would have it.
    env --default-signal=INT,HUP "$renda98" --trace "$work/trace" "$@" \
        >"$work/out" 2>"$work/err" &
    game_pid=$!
    wait_until 60 "title screen in the trace" has_text "$title_hex"
    # shellcheck disable=SC2317 # called by wait_until
    find_window() { window=$(xdotool search --pid "$game_pid" --name '^renda98$' | head -n 1); [ -n "$window" ]; }
    wait_until 30 "window named renda98" find_window
}

# quit_at_retry [SECONDS]: the game's end from the retry prompt, waited for
# as wait_for_exit does: it ends on the press of ESC, and its window may be
# gone before a release could reach it.
quit_at_retry() {
    wait_until 30 "retry prompt" has_text "$retry_hex"
    xdotool keydown --window "$window" Escape || fail "xdotool could not press Escape"
    wait_for_exit "$@"
    [ "$status" -eq 0 ] || fail "the game ended with status $status, not 0"
}
