#!/usr/bin/env bash
# Records the two demos by playing them in the real window on a virtual X
# screen (Xvfb), with xdotool at the keyboard, and keeps their headless
# traces as regression cases:
#
#   demos/space.keys   Space mode: a high power level and fast taps
#   demos/keypad.keys  keypad mode: keypad 1 and 2 in turn, a long flight
#   tests/demos/NAME.trace.gz   what `--headless --keys demos/NAME.keys
#                               --trace -` writes, gzipped
#
#   tools/record_demos.sh [BUILD_DIR]           record both, write the traces
#   tools/record_demos.sh --traces [BUILD_DIR]  only write the traces anew,
#       after a change to the game that is meant to change its frames
#
# A take whose power level or flight falls short of what the demo is for is
# played again, up to five times.
set -u

traces_only=0
if [ "${1:-}" = --traces ]; then
    traces_only=1
    shift
fi
root=$(cd "$(dirname "$0")/.." && pwd)
renda98=$(realpath "${1:-$root/build}/renda98")
[ -x "$renda98" ] || { echo "record_demos: no game at $renda98 (build it first)" >&2; exit 1; }

write_trace() {
    mkdir -p "$root/tests/demos"
    "$renda98" --headless --keys "$root/demos/$1.keys" --trace - | gzip -9n >"$root/tests/demos/$1.trace.gz" ||
        { echo "record_demos: the headless replay of $1 failed" >&2; exit 1; }
    echo "record_demos: tests/demos/$1.trace.gz: $(gzip -dc "$root/tests/demos/$1.trace.gz" | wc -l) lines"
}

if [ "$traces_only" -eq 1 ]; then
    write_trace space
    write_trace keypad
    exit 0
fi

total_limit=900
. "$root/tests/e2e/xplay.sh"

# Fixes the level on the power gauge near its top: watches the marker line
# in the trace as it is written out and sends Space when the rising level
# is due at 196 or so, judged from the steady 60 frames a second.
fix_high_level() {
    local size last="" seen_at xl prev="" level frames wait_ms
    while :; do
        size=$(stat -c %s "$work/trace")
        if [ "$size" != "$last" ]; then
            last=$size
            seen_at=$(date +%s%3N)
            # The marker is the frame's last line 505 Y 535 Y; Y 300 is the
            # gauge's bottom, drawn first.
            xl=$(tail -c 8192 "$work/trace" | grep -a '^line 505 [0-9]* 535 ' | grep -v ' 300 535 300$' |
                tail -n 1 | cut -d' ' -f3)
            if [ -n "$xl" ] && [ -n "$prev" ] && [ "$xl" -lt "$prev" ]; then
                level=$((300 - xl))
                frames=$(((196 - level) / 4))
                if [ "$frames" -ge 4 ]; then
                    wait_ms=$((frames * 1000 / 60 - ($(date +%s%3N) - seen_at)))
                    [ "$wait_ms" -gt 0 ] && sleep "$(awk -v ms="$wait_ms" 'BEGIN { print ms / 1000 }')"
                    key space
                    return
                fi
            fi
            prev=$xl
        fi
        sleep 0.003
    done
}

# The level fixed on the gauge: the marker's height, held once fixed.
fixed_level() {
    calls | grep '^line 505 [0-9]* 535 ' | grep -v ' 300 535 300$' | tail -n 1 | awk '{ print 300 - $3 }'
}

# hammer SECONDS KEY...: presses the keys in turn, each held DOWN_MS and
# then let go for UP_MS (set by the caller), for SECONDS.
hammer() {
    local seconds=$1 n i k
    shift
    : "${down_ms:?}" "${up_ms:?}"
    n=$((seconds * 1000 / (down_ms + up_ms)))
    {
        for ((i = 0; i < n; i++)); do
            k=$1
            shift
            set -- "$@" "$k"
            echo "keydown --delay 0 --window $window $k"
            echo "sleep 0.$(printf '%03d' "$down_ms")"
            echo "keyup --delay 0 --window $window $k"
            [ "$up_ms" -gt 0 ] && echo "sleep 0.$(printf '%03d' "$up_ms")"
        done
    } >"$work/hammer.xdo"
    xdotool "$work/hammer.xdo" || fail "xdotool could not hammer"
}

score() { sed -n "s/^outtextxy 100 100 ${score_hex_prefix}[0-9a-f]* # [^0-9]*\([0-9]*\)\..*/\1/p" "$work/trace" | head -n 1; }

# play NAME: one challenge in the demo's mode, from the title to ESC.
play() {
    start_game --scale 2 --record "$work/$1.keys"
    sleep 1.5
    if [ "$1" = keypad ]; then
        key Down
        sleep 0.7
    else
        key Down
        sleep 0.5
        key Up
        sleep 0.7
    fi
    key Return
    wait_until 30 "power gauge screen" has_text "$gauge_hex"
    sleep 1
    fix_high_level
    sleep 0.8
    key space
    wait_until 30 "charge screen" has_text "$charge_hex"
    sleep 0.5
    if [ "$1" = keypad ]; then
        down_ms=22 up_ms=0 hammer 5 KP_1 KP_2
    else
        down_ms=20 up_ms=18 hammer 5 space
    fi
    press_until_sensed Return 3 16 release
    wait_until 120 "score" score_shown
    sleep 2
    key Return
    wait_until 30 "retry prompt" has_text "$retry_hex"
    sleep 1.5
    quit_at_retry
}

start_xvfb
for name in space keypad; do
    case $name in
    space) min_score=1500 ;;
    keypad) min_score=3000 ;;
    esac
    for take in 1 2 3 4 5; do
        play "$name"
        level=$(fixed_level)
        points=$(score)
        echo "record_demos: $name take $take: level $level, score $points"
        [ "$level" -ge 176 ] && [ "$points" -ge "$min_score" ] && break
        [ "$take" -eq 5 ] && fail "no good take of $name in five"
    done
    {
        echo "# renda98 demo, $name mode, played in the window under Xvfb by tools/record_demos.sh:"
        echo "# power level $level of 200, score $points."
        cat "$work/$name.keys"
    } >"$root/demos/$name.keys"
    write_trace "$name"
    gzip -dc "$root/tests/demos/$name.trace.gz" | cmp -s - "$work/trace" ||
        fail "the headless replay of $name does not give the trace of its take"
done
