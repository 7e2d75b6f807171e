#!/bin/sh
# Every performance figure of the game on this machine: the frame-path
# benchmarks, headless runs with and without the trace, startup and peak
# memory, and, when Xvfb is installed, the window's pace and CPU cost over
# 21 seconds. Usage: bench/figures.sh [BUILD_DIR]
set -u

build=${1:-build}
game=$build/renda98
here=$(dirname "$0")
scratch=$(mktemp -d)
xvfb_pid=
xvfb_pids=
cleanup() {
    # shellcheck disable=SC2086
    [ -n "$xvfb_pids" ] && kill $xvfb_pids 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# median_seconds N COMMAND...: the median wall-clock time of N runs.
median_seconds() {
    n=$1
    shift
    i=0
    while [ "$i" -lt "$n" ]; do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        echo $((end - start))
        i=$((i + 1))
    done | sort -n | awk '{ t[NR] = $1 } END { printf "%.4f", t[int((NR + 1) / 2)] / 1e9 }'
}

# peak_rss_mb COMMAND...: the peak resident set size of one run.
peak_rss_mb() {
    /usr/bin/time -f %M -o "$scratch/rss" "$@" >/dev/null 2>&1
    awk '{ printf "%.1f", $1 / 1024 }' "$scratch/rss"
}

echo "== Frame path: headless backend, trace off, medians of 10 repetitions"
"$build/bench/renda_bench" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

frames=200000
echo
echo "== Headless runs: $frames frames of the title screen (the busiest), medians of 3"
t=$(median_seconds 3 "$game" --headless --frames $frames --trace "$scratch/trace")
size=$(wc -c <"$scratch/trace")
echo "trace to a file:  $t s, $(awk "BEGIN { printf \"%.0f\", $frames / $t }") frames/s (target 10000), $((size / frames)) trace bytes a frame"
t=$(median_seconds 3 "$game" --headless --frames $frames)
echo "no trace:         $t s, $(awk "BEGIN { printf \"%.0f\", $frames / $t }") frames/s"
# What the trace's formatting adds: the same run tracing to /dev/null.
t_null=$(median_seconds 3 "$game" --headless --frames $frames --trace /dev/null)
awk -v null="$t_null" -v plain="$t" 'BEGIN {
    r = null / plain
    printf "trace to /dev/null: %s s, %.2f x the run without the trace (target at most 2: %s)\n", null, r, r <= 2 ? "met" : "NOT MET" }'
t=$(median_seconds 3 "$game" --headless --keys "$here/all_scenes.keys" --trace "$scratch/trace")
echo "every screen (bench/all_scenes.keys, 5000 frames) with the trace: $t s"

echo
echo "== Startup and memory, headless"
echo "start to exit, one frame (median of 11): $(awk "BEGIN { printf \"%.1f\", $(median_seconds 11 "$game" --headless --frames 1) * 1000 }") ms"
echo "peak RSS, every screen with the trace:   $(peak_rss_mb "$game" --headless --keys "$here/all_scenes.keys" --trace "$scratch/trace") MB (target 40)"
echo "peak RSS, $frames frames with the trace: $(peak_rss_mb "$game" --headless --frames $frames --trace "$scratch/trace") MB"

echo
echo "== Window under Xvfb"
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb is not installed: nothing to measure"
    exit 0
fi
# new_screen SIZE: a virtual X screen of SIZE (W x H), DISPLAY naming it and
# xvfb_pid its server.
new_screen() {
    rm -f "$scratch/display"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$scratch/display" 2>/dev/null &
    xvfb_pid=$!
    xvfb_pids="$xvfb_pids $xvfb_pid"
    i=0
    while [ ! -s "$scratch/display" ] && [ "$i" -lt 50 ]; do
        sleep 0.1
        i=$((i + 1))
    done
    DISPLAY=:$(cat "$scratch/display")
    export DISPLAY
}
new_screen 1920x1200
# Start to first frame shown: from just before the game is started to the
# return of its first SDL_RenderPresent, reported by a preloaded shim.
shim=$(cd "$build" && pwd)/bench/libfirst_present.so
i=0
while [ "$i" -lt 5 ]; do
    start=$(date +%s%N)
    LD_PRELOAD=$shim "$game" --frames 1 2>"$scratch/first" >/dev/null
    shown=$(awk '/first frame shown at/ { print $5 }' "$scratch/first")
    echo $((shown - start))
    i=$((i + 1))
done | sort -n | awk '{ t[NR] = $1 } END { printf "start to first frame shown (median of 5): %.1f ms (target 150)\n", t[3] / 1e6 }'
echo "start to exit after one frame (median of 5): $(awk "BEGIN { printf \"%.1f\", $(median_seconds 5 "$game" --frames 1) * 1000 }") ms"
echo "peak RSS: $(peak_rss_mb "$game" --frames 60) MB (target 40)"
# The X server's CPU time so far (user and system), in clock ticks.
xvfb_ticks() { awk '{ print $14 + $15 }' "/proc/$xvfb_pid/stat"; }
hz=$(getconf CLK_TCK)
# 21 s of the title screen (the busiest) at 60 frames a second and each
# scale, and the 4:3 picture at scale 2; the game prints its pace and its own
# CPU at exit, and the X server's share is its CPU time over the same run,
# taken from /proc.
window_run() {
    label=$1
    shift
    before=$(xvfb_ticks)
    "$game" "$@" --frames 1260 --stats 2>"$scratch/stats" >/dev/null
    after=$(xvfb_ticks)
    echo "$label: $(cat "$scratch/stats")"
    awk -v x=$((after - before)) -v hz="$hz" '/interval mean/ {
        for (i = 1; i <= NF; ++i) {
            if ($i == "mean") mean = $(i + 1)
            if ($i == "p99") p99 = $(i + 1)
            if ($i == "CPU") cpu = $(i + 1)
        }
        period = 1000 / 60
        xserver = x / hz * 1000 / 1260
        printf "  mean interval %+.2f %% of the period (target within 0.5 %%), p99 %+.3f ms of it (target within 1 ms)\n",
            (mean - period) / period * 100, p99 - period
        printf "  CPU a frame: game %.3f ms, X server %.3f ms, together %.3f ms = %.2f %% of one core (target 3 %%)\n",
            cpu, xserver, cpu + xserver, (cpu + xserver) / period * 100
        printf "%.3f\n", cpu + xserver >"'"$scratch/together"'"
    }' "$scratch/stats"
}
for scale in 1 2 3; do
    window_run "scale $scale" --scale $scale
    [ "$scale" -eq 2 ] && square=$(cat "$scratch/together")
done
window_run "scale 2, 4:3" --scale 2 --aspect 4:3
awk -v tall="$(cat "$scratch/together")" -v square="$square" 'BEGIN {
    printf "  the 4:3 picture, game and X server: %.2f x the 1:1 picture at scale 2 (target at most 1.3)\n", tall / square }'
for ahead in 1 2; do
    window_run "scale 2, run-ahead $ahead" --scale 2 --run-ahead $ahead
    awk -v ahead="$(cat "$scratch/together")" -v square="$square" -v n=$ahead 'BEGIN {
        printf "  run-ahead %d, game and X server: %.2f x without it (target at most 2)\n", n, ahead / square }'
done

# The picture at no whole factor (sharp bilinear): fullscreen on a laptop's
# 1366 x 768 screen, 1229 x 768 (1024 x 768 in 4:3), beside the whole-factor
# picture at scale 1 on the same screen.
desktop_pid=$xvfb_pid desktop_display=$DISPLAY
new_screen 1366x768
laptop_pid=$xvfb_pid
window_run "1366 x 768, scale 1" --scale 1
whole=$(cat "$scratch/together")
window_run "1366 x 768 fullscreen, sharp 1229 x 768" --fullscreen
awk -v sharp="$(cat "$scratch/together")" -v whole="$whole" 'BEGIN {
    printf "  the sharp picture, game and X server: %.2f x the whole-factor picture at scale 1\n", sharp / whole }'
window_run "1366 x 768 fullscreen, sharp 1024 x 768, 4:3" --fullscreen --aspect 4:3
kill "$laptop_pid" 2>/dev/null
wait "$laptop_pid" 2>/dev/null
xvfb_pid=$desktop_pid DISPLAY=$desktop_display

# Under a window manager (openbox), as on a player's desktop: the game's
# title at scale 1 beside bench/plain_redraw, a plain SDL program sending the
# same bands frame for frame, each with the X server's CPU over the same
# seconds, on cores of their own, turn about (bench/openbox.sh).
echo
echo "== Window under openbox"
sh "$here/openbox.sh" "$build" "${RENDA98_BENCH_ROUNDS:-15}"

# Key to screen: an XTest Space to the first changed pixel read back from the
# X server, 40 presses spread over the frame. The game on its title at scale 1
# (Space moves the mode marker, in the 15 x 65 pixels beside the menu that
# nothing else touches), and beside it a plain SDL program that polls, draws
# and sleeps to a 60 Hz deadline, Space switching its colour.
poke=$build/bench/key_to_screen
if [ -x "$poke" ] && command -v xdotool >/dev/null 2>&1; then
    # key_latency NAME WINDOW_NAME X Y W H COMMAND...: the figures of one program.
    key_latency() {
        name=$1 title=$2 x=$3 y=$4 w=$5 h=$6
        shift 6
        "$@" >/dev/null 2>&1 &
        pid=$!
        window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name "^$title\$" | head -n 1)
        if [ -n "$window" ] && "$poke" "$window" "$x" "$y" "$w" "$h" 40 >"$scratch/latency"; then
            sort -n "$scratch/latency" | awk -v name="$name" '{ t[NR] = $1 } END {
                printf "key to screen, %s: median %.1f ms, p95 %.1f ms, %.1f to %.1f ms (%d presses)\n",
                    name, t[int((NR + 1) / 2)] / 1e3, t[int(NR * 0.95 + 0.999)] / 1e3, t[1] / 1e3, t[NR] / 1e3, NR }'
        else
            echo "key to screen, $name: not measured (no window, or no change seen)"
        fi
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    }
    key_latency "the game's title" renda98 135 203 15 65 "$game" --scale 1 --frames 36000
    key_latency "the game's title, --run-ahead 1" renda98 135 203 15 65 "$game" --scale 1 --frames 36000 --run-ahead 1
    key_latency "plain SDL program" plain_redraw 135 203 15 65 "$build/bench/plain_redraw" 36000
else
    echo "key to screen: not measured (needs bench/key_to_screen, built with libxtst-dev, and xdotool)"
fi

# Wayland without a GPU: a headless sway (software renderer, no X server),
# run as an unprivileged user as sway must be. The game's title at scale 2
# for 1260 frames, its CPU from --stats and sway's from /proc over the same
# run, beside bench/plain_shm sending the same bands (bench/title_bands_x2.txt,
# recorded from the game) from shared memory.
plain_shm=$build/bench/plain_shm
if command -v sway >/dev/null 2>&1 && [ -x "$plain_shm" ]; then
    echo
    echo "== Window on headless sway (Wayland, no GPU, no XWayland)"
    runtime=$scratch/runtime
    mkdir -m 700 "$runtime"
    as_user=""
    if [ "$(id -u)" -eq 0 ]; then
        chmod 755 "$scratch"
        chown nobody "$runtime"
        as_user="runuser -u nobody --"
    fi
    printf 'xwayland disable\noutput HEADLESS-1 resolution 1600x1000\nexec touch %s/ready\n' "$runtime" >"$scratch/sway.conf"
    chmod 644 "$scratch/sway.conf"
    # shellcheck disable=SC2086
    env -i PATH="$PATH" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman $as_user sway -c "$scratch/sway.conf" >"$scratch/sway.log" 2>&1 &
    sway_parent=$!
    i=0
    while [ ! -e "$runtime/ready" ] && [ "$i" -lt 300 ]; do
        sleep 0.1
        i=$((i + 1))
    done
    sway_pid=$(pgrep -P "$sway_parent" sway || echo "$sway_parent")
    socket=$(find "$runtime" -maxdepth 1 -name 'wayland-*' ! -name '*.lock' -printf '%f\n' | sort | head -n 1)
    sway_ticks() { awk '{ print $14 + $15 }' "/proc/$sway_pid/stat"; }
    on_sway() { env -u DISPLAY WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$runtime" "$@"; }
    if [ -n "$socket" ]; then
        before=$(sway_ticks)
        on_sway "$plain_shm" "$here/title_bands_x2.txt" 1260 >"$scratch/plain" 2>&1
        after=$(sway_ticks)
        plain=$(awk '/CPU/ { print $3 }' "$scratch/plain")
        plain_sway=$(awk -v x=$((after - before)) -v hz="$hz" 'BEGIN { printf "%.3f", x / hz * 1000 / 1260 }')
        before=$(sway_ticks)
        on_sway "$game" --scale 2 --frames 1260 --stats 2>"$scratch/stats" >/dev/null
        after=$(sway_ticks)
        echo "scale 2: $(cat "$scratch/stats")"
        awk -v x=$((after - before)) -v hz="$hz" -v plain="$plain" -v plain_sway="$plain_sway" '/interval mean/ {
            for (i = 1; i <= NF; ++i) {
                if ($i == "mean") mean = $(i + 1)
                if ($i == "p99") p99 = $(i + 1)
                if ($i == "CPU") cpu = $(i + 1)
            }
            period = 1000 / 60
            sway = x / hz * 1000 / 1260
            printf "  mean interval %+.2f %% of the period, p99 %+.3f ms of it\n", (mean - period) / period * 100, p99 - period
            printf "  CPU a frame: game %.3f ms (target under 0.5), sway %.3f ms, together %.3f ms\n", cpu, sway, cpu + sway
            printf "  plain wl_shm client, same bands: itself %.3f ms, sway %.3f ms, together %.3f ms\n",
                plain, plain_sway, plain + plain_sway
            printf "  game and sway: %.2f x the plain client and sway (target at most 1.5)\n", (cpu + sway) / (plain + plain_sway)
        }' "$scratch/stats"
    else
        echo "sway made no Wayland socket: nothing measured"
    fi
    kill "$sway_pid" 2>/dev/null
    wait "$sway_parent" 2>/dev/null
fi
