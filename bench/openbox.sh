#!/bin/sh
# The window at scale 1 under a window manager (openbox on an Xvfb screen of
# its own), as on a player's desktop, beside bench/plain_redraw: a plain SDL
# program that fills and sends, frame for frame, the bands the game sent
# (recorded from the game first by a preloaded shim, bench/record_bands.cpp).
# Each program's CPU and the X server's over the same seconds of its run
# (from /proc/PID/task/*/schedstat, in nanoseconds: every thread, and none
# of the start or the exit), the two turn about for ROUNDS rounds, which of
# them goes first changing each round; the X server, openbox and the program
# each pinned to a core of their own. It prints each round, and then the
# median of the rounds' own ratios (each of two runs a few seconds apart, so
# the load of the machine, which drifts, weighs on both alike) with their
# spread, and the ratio of the two programs' medians beside it.
#
#   bench/openbox.sh [BUILD_DIR [ROUNDS]]
#
# RENDA98_BENCH_CORES="X,WM,PROGRAM" names the three cores (by default the
# last three this shell may run on); RENDA98_BENCH_SECONDS the seconds
# measured of each run (6, from 1 after its start).
set -u

build=${1:-build}
rounds=${2:-15}
game=$build/renda98
plain=$build/bench/plain_redraw
warm=1
seconds=${RENDA98_BENCH_SECONDS:-6}
frames=$(((warm + seconds + 1) * 60))

for tool in Xvfb openbox xprop taskset; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "under openbox: not measured ($tool is not installed)"
        exit 0
    fi
done
if [ ! -x "$plain" ] || [ ! -e "$build/bench/librecord_bands.so" ]; then
    echo "under openbox: not measured (needs bench/plain_redraw and bench/librecord_bands.so)"
    exit 0
fi

# The three cores: given, or the last three of this shell's (a list such as
# 0-7,9,12-14).
cores=${RENDA98_BENCH_CORES:-$(taskset -pc $$ | sed 's/.*: *//' | tr ',' '\n' |
    awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); ++c) print c }' | tail -n 3 | sort -rn | paste -sd, -)}
x_core=$(echo "$cores" | cut -d, -f1)
wm_core=$(echo "$cores" | cut -d, -f2)
program_core=$(echo "$cores" | cut -d, -f3)
if [ -z "$program_core" ]; then
    echo "under openbox: not measured (needs three cores, has $cores)"
    exit 0
fi

scratch=$(mktemp -d)
xvfb_pid='' openbox_pid=''
cleanup() {
    [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

taskset -c "$x_core" Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb_pid=$!
i=0
while [ ! -s "$scratch/display" ] && [ "$i" -lt 100 ]; do
    sleep 0.1
    i=$((i + 1))
done
if [ ! -s "$scratch/display" ]; then
    echo "under openbox: not measured (Xvfb named no display in 10 s)"
    exit 0
fi
DISPLAY=:$(cat "$scratch/display")
export DISPLAY
taskset -c "$wm_core" openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
openbox_pid=$!
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || [ "$i" -ge 100 ]; do
    sleep 0.1
    i=$((i + 1))
done

# The bands of each of the run's frames, in order, one frame a line: the
# game run as fast as it goes (the pages and so the bands are the same at any
# pace).
LD_PRELOAD=$(cd "$build" && pwd)/bench/librecord_bands.so "$game" --scale 1 --frames $frames --fps 1000 2>&1 >/dev/null |
    sed -n 's/^bands: *//p' >"$scratch/bands"
if [ "$(wc -l <"$scratch/bands")" -ne "$frames" ]; then
    echo "under openbox: not measured (the game sent $(wc -l <"$scratch/bands") frames' bands of $frames)"
    exit 0
fi

# cpu_ns PID: the CPU time of every thread of PID so far, in nanoseconds.
cpu_ns() { cat "/proc/$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }

# measure COMMAND...: runs COMMAND on the program's core and prints its CPU,
# the X server's and openbox's, each in ms a 60th of a second, over
# `seconds` seconds from `warm` seconds after its start.
measure() {
    taskset -c "$program_core" "$@" >"$scratch/out" 2>&1 &
    pid=$!
    sleep "$warm"
    p0=$(cpu_ns "$pid") x0=$(cpu_ns "$xvfb_pid") w0=$(cpu_ns "$openbox_pid") t0=$(date +%s%N)
    sleep "$seconds"
    p1=$(cpu_ns "$pid") x1=$(cpu_ns "$xvfb_pid") w1=$(cpu_ns "$openbox_pid") t1=$(date +%s%N)
    wait "$pid"
    awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v w=$((w1 - w0)) -v t=$((t1 - t0)) 'BEGIN {
        f = t / 1e9 * 60
        printf "%.4f %.4f %.4f\n", p / 1e6 / f, x / 1e6 / f, w / 1e6 / f }'
}

echo "cores: X server $x_core, openbox $wm_core, the program $program_core; $rounds rounds of $seconds s each"
round=1
: >"$scratch/rounds"
while [ "$round" -le "$rounds" ]; do
    if [ $((round % 2)) -eq 0 ]; then
        measure "$game" --scale 1 --frames $frames --stats >"$scratch/game_cpu"
        stats=$(cat "$scratch/out")
        measure "$plain" $frames "$scratch/bands" >"$scratch/plain_cpu"
    else
        measure "$plain" $frames "$scratch/bands" >"$scratch/plain_cpu"
        measure "$game" --scale 1 --frames $frames --stats >"$scratch/game_cpu"
        stats=$(cat "$scratch/out")
    fi
    read -r pp px pw <"$scratch/plain_cpu"
    read -r gp gx gw <"$scratch/game_cpu"
    awk -v gp="$gp" -v gx="$gx" -v gw="$gw" -v pp="$pp" -v px="$px" -v pw="$pw" -v round=$round -v stats="$stats" \
        -v rounds="$scratch/rounds" 'BEGIN {
        n = split(stats, w, " ")
        for (i = 1; i <= n; ++i) {
            if (w[i] == "mean") mean = w[i + 1]
            if (w[i] == "p99") p99 = w[i + 1]
        }
        period = 1000 / 60
        printf "round %d: game %.3f + X server %.3f = %.3f ms a frame (openbox %.4f; mean interval %+.2f %%, p99 %+.3f ms); plain %.3f + %.3f = %.3f ms (openbox %.4f); %.2f x\n",
            round, gp, gx, gp + gx, gw, (mean - period) / period * 100, p99 - period, pp, px, pp + px, pw,
            (gp + gx) / (pp + px)
        printf "%.4f %.4f %.4f %.4f %.4f\n", gp + gx, pp + px, (gp + gx) / (pp + px), gp, pp >>rounds }'
    round=$((round + 1))
done

# column N: that column of the rounds, sorted.
column() { cut -d ' ' -f "$1" "$scratch/rounds" | sort -n; }
# median_of N / low_high N: the median, and the least and the most, of column N.
median_of() { column "$1" | awk '{ t[NR] = $1 } END { print (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2) }'; }
low_high() { column "$1" | awk '{ t[NR] = $1 } END { printf "%.3f to %.3f", t[1], t[NR] }'; }
game_median=$(median_of 1)
plain_median=$(median_of 2)
echo "scale 1 under openbox, game and X server: median $(printf %.3f "$game_median") ms a frame ($(low_high 1)," \
    "the game alone $(printf %.3f "$(median_of 4)")); plain SDL program: median $(printf %.3f "$plain_median")" \
    "ms ($(low_high 2), alone $(printf %.3f "$(median_of 5)"))"
# The rounds' ratios from the first quarter to the third.
quartiles=$(column 3 | awk '{ t[NR] = $1 } END { printf "%.2f to %.2f", t[int((NR + 3) / 4)], t[NR + 1 - int((NR + 3) / 4)] }')
awk -v g="$game_median" -v p="$plain_median" -v spread="$(low_high 3)" -v quartiles="$quartiles" -v r="$(median_of 3)" 'BEGIN {
    printf "  the game: %.2f x the plain program (median of the rounds'"'"' ratios; their quartiles %s, all %s; target at most 1.2: %s); the medians'"'"' ratio %.2f\n",
        r, quartiles, spread, r <= 1.2 ? "met" : "NOT MET", g / p }'
