#!/usr/bin/env bash
# The game on a Wayland desktop with no X server and no GPU, as in a VM or a
# container: a headless sway (its own software renderer, no input devices),
# run as an unprivileged user as sway must be. The window must open and the
# trace show its frames drawn; in fullscreen the screen (grim) must show the
# title as the headless run draws it, filling the screen.
#
#   wayland_test.sh RENDA98 XWD_COMPARE
set -u

renda98=$1
xwd_compare=$(realpath "$2")
total_limit=120  # seconds for the whole test
. "$(dirname "$0")/xplay.sh"

# The compositor's runtime folder, where its socket goes: its user's own.
runtime="$work/runtime"
mkdir -m 700 "$runtime"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$work"
    chown nobody "$runtime"
    as_user=(runuser -u nobody --)
fi
cat >"$work/sway.conf" <<CONF
xwayland disable
output HEADLESS-1 resolution 1600x1000
exec touch $runtime/ready
CONF
chmod 644 "$work/sway.conf"
env -i PATH="$PATH" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_RENDERER=pixman "${as_user[@]}" sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
other_pid=$!
sway_ready() { [ -e "$runtime/ready" ]; }
wait_until 30 "headless sway" sway_ready
socket=$(find "$runtime" -maxdepth 1 -name 'wayland-*' ! -name '*.lock' -printf '%f\n' | sort | head -n 1)
[ -n "$socket" ] || fail "sway made no Wayland socket"

# The player's environment on that desktop: no X display, no SDL variable.
no_sdl=$(env | sed -n 's/^\(SDL_[A-Za-z0-9_]*\)=.*/-u \1/p')
# shellcheck disable=SC2086
env $no_sdl -u DISPLAY WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$runtime" \
    "$renda98" --frames 120 --trace "$work/trace" >"$work/out" 2>"$work/err" &
game_pid=$!
wait_for_exit 60
[ "$status" -eq 0 ] || fail "on Wayland the game ended with status $status, not 0"
[ "$(calls | grep -c '^setvisualpage')" -eq 120 ] || fail "on Wayland the trace shows $(calls | grep -c '^setvisualpage') frames, not 120"
has_text "$title_hex" || fail "on Wayland the title was never drawn"
echo "ok: the window opens on Wayland without a GPU and shows 120 frames of the title"

# The picture on the screen: the window in fullscreen covers the output, so
# a screenshot of the output is one of the window, the picture filling it
# at no whole factor (1600 x 1000, 2.5 times). Its logo and instruction
# line stand still, as the headless run draws them.
"$renda98" --headless --frames 2 --snap 2:"$work/title.png" >/dev/null 2>&1 || fail "headless snap failed"
# shellcheck disable=SC2086
env $no_sdl -u DISPLAY WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$runtime" \
    "$renda98" --fullscreen --frames 36000 --trace "$work/trace" >"$work/out" 2>"$work/err" &
game_pid=$!
# grim runs as the compositor's user, and writes where that user may.
mkdir -m 777 "$work/shots"
on_screen() {
    rm -f "$work/shots/screen.ppm"
    env -i PATH="$PATH" XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" "${as_user[@]}" \
        grim -t ppm "$work/shots/screen.ppm" 2>"$work/compare.log" &&
        "$xwd_compare" "$work/shots/screen.ppm" "$work/title.png" 0 0 400 200 fitted >"$work/compare.log" 2>&1
}
wait_until 30 "the title on the screen as drawn headless" on_screen
echo "ok: on Wayland in fullscreen: $(cat "$work/compare.log")"
kill -TERM "$game_pid"
wait_for_exit 30
[ "$status" -eq 0 ] || fail "on Wayland the game ended with status $status after SIGTERM, not 0"

echo "wayland test passed in $(($(date +%s) - started))s"
