#!/usr/bin/env bash
# The game on a Wayland desktop with no X server and no GPU, as in a VM or a
# container: a headless sway (its own software renderer, no input devices),
# run as an unprivileged user as sway must be. The window must open and the
# trace show its frames drawn.
#
#   wayland_test.sh RENDA98
set -u

renda98=$1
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
socket=$(cd "$runtime" && ls wayland-* 2>/dev/null | grep -v '\.lock$' | head -n 1)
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

echo "wayland test passed in $(($(date +%s) - started))s"
