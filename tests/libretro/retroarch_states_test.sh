#!/bin/bash
# Debian's RetroArch using the core's save states on a virtual X screen:
# with run-ahead, in one instance and with a second one, the screenshot
# after N frames is the headless snap one flip later than without it;
# rewound past a Return, the game is back on the title with the keys of
# before it; a
# state saved to slot 0 mid-charge and loaded again after more hammering
# takes the game back to it, hammering gone, and each state RetroArch saved
# loads into a new RetroArch whose first frame is the headless snap of the
# state's keys.
#
#   retroarch_states_test.sh RENDA98 CORE PNG_SAME XWD_COMPARE STATE_KEYS
set -u
renda98=$1
core=$2
png_same=$3
xwd_compare=$4
state_keys=$5
total_limit=240
. "$(dirname "$0")/../e2e/xplay.sh"
. "$(dirname "$0")/retroarch_config.sh"
# RetroArch knows what the core's states are from its info file, found
# beside the core: both copied into the test's folder, where RetroArch may
# write beside them; no cache of what the info files said is kept, so none
# from another build is read. Its copy of the core for a second instance
# goes into the cache folder.
mkdir -p "$work/states" "$work/cache" "$work/cores"
cp "$core" "${core%.so}.info" "$work/cores/" || fail "no core and info file to copy"
core="$work/cores/$(basename "$core")"
cat >>"$work/retroarch.cfg" <<CFG
libretro_directory = "$work/cores"
libretro_info_path = "$work/cores"
core_info_cache_enable = "false"
savestate_directory = "$work/states"
cache_directory = "$work/cache"
CFG

start_xvfb

# Run-ahead of one frame: each frame RetroArch shows the one after, run
# from a state of the real one, so the screenshot at the end of
# --max-frames=N is the page flip N + 2 shows.
frames=90
"$renda98" --headless --frames 200 --snap $((frames + 2)):"$work/ahead.png" || fail "no headless snap"
for second in false true; do
    cp "$work/retroarch.cfg" "$work/ahead.cfg"
    cat >>"$work/ahead.cfg" <<CFG
run_ahead_enabled = "true"
run_ahead_frames = "1"
run_ahead_secondary_instance = "$second"
CFG
    rm -f "$work/shots/ahead.png"
    timeout 120 retroarch -v -c "$work/ahead.cfg" -L "$core" --max-frames=$frames --max-frames-ss \
        --max-frames-ss-path="$work/shots/ahead.png" >"$work/retroarch.log" 2>&1 ||
        fail "RetroArch with run-ahead (second instance: $second) did not run $frames frames and end"
    [ -s "$work/shots/ahead.png" ] || fail "RetroArch saved no screenshot"
    grep -q "Run-Ahead unavailable" "$work/retroarch.log" && fail "RetroArch did not run ahead"
    # A second instance is a second copy of the core, started as the first.
    starts=$(grep -c "SET_SUPPORT_NO_GAME" "$work/retroarch.log")
    [ "$second" = true ] && [ "$starts" -ne 2 ] && fail "RetroArch started the core $starts times, not twice"
    "$png_same" "$work/shots/ahead.png" "$work/ahead.png" 2>"$work/compare.log" ||
        fail "with run-ahead (second instance: $second), RetroArch's screenshot after $frames frames is not the snap of flip $((frames + 2)): $(cat "$work/compare.log")"
    echo "ok: with run-ahead of one frame (second instance: $second), the screenshot after $frames frames is the snap of flip $((frames + 2))"
done

# Slots. RetroArch takes its commands on stdin, and says in its log when it
# has saved or loaded a state.
cp "$work/retroarch.cfg" "$work/slots.cfg"
cat >>"$work/slots.cfg" <<CFG
stdin_cmd_enable = "true"
savestate_file_compression = "false"
savestate_thumbnail_enable = "false"
CFG
mkfifo "$work/commands"
retroarch -v -c "$work/slots.cfg" -L "$core" <"$work/commands" >"$work/retroarch.log" 2>&1 &
game_pid=$!
exec 7>"$work/commands"
command() { echo "$1" >&7 || fail "RetroArch took no command $1"; }
said() { [ "$(grep -c "$1" "$work/retroarch.log")" -ge "$2" ]; }
slot_file() { [ "$1" = 0 ] && echo "$work/states/renda98.state" || echo "$work/states/renda98.state$1"; }
# save SLOT: the state in slot SLOT, waited for in the log, its key script
# kept in $work/slotSLOT.keys.
saves=0
save() {
    saves=$((saves + 1))
    command SAVE_STATE
    wait_until 30 "RetroArch's log saying it saved state $saves" said '\[State\]: Saving state "'"$work/states" $saves
    wait_until 30 "the state file of slot $1 whole" test "$(stat -c %s "$(slot_file "$1")" 2>/dev/null)" = 262168
    "$state_keys" "$(slot_file "$1")" >"$work/slot$1.keys" || fail "slot $1 holds no state of the core"
}
# to_slot N PLUS|MINUS: one slot up or down, to slot N, waited for.
to_slot() {
    local before
    before=$(grep -c "State slot: $1\$" "$work/retroarch.log")
    command "STATE_SLOT_$2"
    wait_until 30 "RetroArch's log saying slot $1" said "State slot: $1\$" $((before + 1))
}
frame_of() { sed -n 's/^# frame //p' "$work/slot$1.keys"; }
events_of() { grep -vc '^#' "$work/slot$1.keys"; }

# The charge screen: its ground line alone at the left, where the flight
# screen marks its scale.
printf '1 down return\n2 up return\n10 down space\n11 up space\n20 down space\n21 up space\n' >"$work/charge.keys"
"$renda98" --headless --keys "$work/charge.keys" --frames 100 --snap 40:"$work/charge.png" || fail "no snap of the charge screen"
find_window() { window=$(xdotool search --pid "$game_pid" 2>/dev/null | head -n 1); [ -n "$window" ]; }
shows_charge() {
    xwd -id "$window" -silent -out "$work/window.xwd" 2>"$work/compare.log" &&
        "$xwd_compare" "$work/window.xwd" "$work/charge.png" 0 340 340 14 >"$work/compare.log" 2>&1
}
wait_until 60 "RetroArch's window" find_window
xdotool windowfocus --sync "$window" || fail "xdotool could not focus RetroArch's window"
typed() { xdotool key "$@" || fail "xdotool could not type $*"; }
typed Return
typed space
typed space
wait_until 30 "the charge screen after Return, Space and Space" shows_charge
typed space space space space
save 0
# Hammered on: the state of slot 1 holds every key typed, 22 events (each
# key's press and release), some of them after slot 0.
typed space space space space
to_slot 1 PLUS
until save 1; [ "$(events_of 1)" -ge 22 ]; do :; done
[ "$(events_of 1)" -gt "$(events_of 0)" ] || fail "slot 1 holds no key typed after slot 0"
# Back to slot 0, loaded, and saved again to slot 2: its keys are slot 0's.
to_slot 0 MINUS
command LOAD_STATE
wait_until 30 "RetroArch's log saying it loaded slot 0" said '\[State\]: Loading state "'"$(slot_file 0)" 1
to_slot 1 PLUS
to_slot 2 PLUS
save 2
stop "$game_pid"
game_pid=""
diff <(grep -v '^#' "$work/slot0.keys") <(grep -v '^#' "$work/slot2.keys") >"$work/keys.log" ||
    fail "after loading slot 0, the keys are not slot 0's: $(cat "$work/keys.log")"
[ "$(frame_of 2)" -ge "$(frame_of 0)" ] || fail "slot 2 ($(frame_of 2)) is before slot 0 ($(frame_of 0))"
echo "ok: slot 0 saved mid-charge at frame $(frame_of 0) and loaded after more hammering takes the game back, its keys those of slot 0"

# loads_in_new_retroarch SLOT: the slot into a new RetroArch, as its auto
# state. RetroArch loads it once its first frames have run, at a frame of
# its own choosing, so its screenshot after 20 frames is the snap of the
# state's keys at one of the 20 flips after the state's frame, and the log
# says it was loaded.
loads_in_new_retroarch() {
    local slot=$1 frames=20 first flip shown snaps=()
    cp "$work/retroarch.cfg" "$work/load.cfg"
    echo 'savestate_auto_load = "true"' >>"$work/load.cfg"
    cp "$(slot_file "$slot")" "$work/states/renda98.state.auto"
    rm -f "$work/shots/loaded.png"
    timeout 120 retroarch -v -c "$work/load.cfg" -L "$core" --max-frames=$frames --max-frames-ss \
        --max-frames-ss-path="$work/shots/loaded.png" >"$work/retroarch.log" 2>&1 ||
        fail "RetroArch did not load slot $slot and run $frames frames"
    [ -s "$work/shots/loaded.png" ] || fail "RetroArch saved no screenshot"
    grep -q '\[State\]: Loading state "'"$work/states/renda98.state.auto" "$work/retroarch.log" ||
        fail "RetroArch did not load slot $slot"
    first=$(($(frame_of "$slot") + 2))
    for flip in $(seq $first $((first + frames - 1))); do snaps+=(--snap "$flip:$work/want$flip.png"); done
    "$renda98" --headless --keys "$work/slot$slot.keys" --frames $((first + frames)) "${snaps[@]}" ||
        fail "no headless snaps of slot $slot's keys"
    shown=""
    for flip in $(seq $first $((first + frames - 1))); do
        "$png_same" "$work/shots/loaded.png" "$work/want$flip.png" 2>/dev/null && shown=$flip && break
    done
    [ -n "$shown" ] ||
        fail "slot $slot loaded into a new RetroArch shows none of the snaps of flips $first to $((first + frames - 1))"
    echo "ok: slot $slot (frame $(frame_of "$slot")) loads into a new RetroArch, which shows the snap of flip $shown"
}
for slot in 0 1 2; do loads_in_new_retroarch $slot; done

# Rewind, on RetroArch's own key (R) with the keyboard shared between its
# keys and the game's: Return leaves the title, R held takes the game back
# onto it, and a state saved then holds no Return.
# (RetroArch takes the first line of a setting: the game focus is turned
# off in place.)
sed 's/^input_auto_game_focus = .*/input_auto_game_focus = "0"/' "$work/slots.cfg" >"$work/rewind.cfg"
cat >>"$work/rewind.cfg" <<CFG
rewind_enable = "true"
rewind_granularity = "1"
input_rewind = "r"
CFG
"$renda98" --headless --frames 100 --snap 60:"$work/title.png" || fail "no title snap"
shows_title() {
    xwd -id "$window" -silent -out "$work/window.xwd" 2>"$work/compare.log" &&
        "$xwd_compare" "$work/window.xwd" "$work/title.png" 0 0 400 200 >"$work/compare.log" 2>&1
}
left_title() { ! shows_title; }
rm -f "$work/states/"*
retroarch -v -c "$work/rewind.cfg" -L "$core" <"$work/commands" >"$work/retroarch.log" 2>&1 &
game_pid=$!
saves=0
wait_until 60 "RetroArch's window" find_window
wait_until 30 "the title" shows_title
xdotool windowfocus --sync "$window" || fail "xdotool could not focus RetroArch's window"
typed Return
wait_until 30 "the title gone after Return" left_title
xdotool keydown r || fail "xdotool could not hold R"
wait_until 30 "the title again while R is held" shows_title
xdotool keyup r || fail "xdotool could not let R go"
save 0
stop "$game_pid"
game_pid=""
grep -q ' return' "$work/slot0.keys" && fail "rewound, the game still holds the Return: $(cat "$work/slot0.keys")"
echo "ok: rewound past the Return, the game is back on the title at frame $(frame_of 0), no Return in its keys"
loads_in_new_retroarch 0

