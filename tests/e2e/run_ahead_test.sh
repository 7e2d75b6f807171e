#!/usr/bin/env bash
# The window with --run-ahead: a demo watched in it, each frame shown some
# frames ahead, writes the trace, the recording, the scores and the
# session's recording of the real frames, the same as without run-ahead:
# the trace is the demo's kept one, both recordings replay to it, and the
# summary of the recording is the demo's.
#
#   run_ahead_test.sh RENDA98 SOURCE_DIR
set -u

renda98=$(realpath "$1")
source_dir=$(realpath "$2")
total_limit=200
. "$(dirname "$0")/xplay.sh"
export XDG_STATE_HOME="$work/state"
demo="$source_dir/demos/space.keys"
gunzip -c "$source_dir/tests/demos/space.trace.gz" >"$work/kept.trace" || fail "no kept trace of the demo"
"$renda98" --headless --summary "$demo" >"$work/kept.summary" || fail "no summary of the demo"

start_xvfb
for ahead in 0 1 4; do
    options=(--keys "$demo" --fps 1000 --record "$work/played$ahead.keys" --scores)
    [ "$ahead" -gt 0 ] && options+=(--run-ahead "$ahead")
    env --default-signal=INT "$renda98" --trace "$work/trace$ahead" "${options[@]}" >"$work/out" 2>"$work/err" &
    game_pid=$!
    wait_for_exit 120
    [ "$status" -eq 0 ] || fail "the demo with --run-ahead $ahead ended with status $status"
    cmp -s "$work/trace$ahead" "$work/kept.trace" || fail "with --run-ahead $ahead the trace is not the demo's"
    # shellcheck disable=SC2012 # the newest by time; the game names its sessions in plain letters
    session=$(ls -t "$XDG_STATE_HOME/renda98/sessions/"*.keys | head -n 1)
    for recording in "$work/played$ahead.keys" "$session"; do
        "$renda98" --headless --keys "$recording" --trace - >"$work/replayed" || fail "$recording does not replay"
        cmp -s "$work/replayed" "$work/kept.trace" ||
            fail "with --run-ahead $ahead, $(basename "$recording") does not replay to the demo's trace"
    done
    "$renda98" --headless --summary "$work/played$ahead.keys" >"$work/summary" || fail "no summary"
    cmp -s "$work/summary" "$work/kept.summary" || fail "with --run-ahead $ahead the summary is not the demo's"
    echo "ok: --run-ahead $ahead: the trace, the recording, the session's recording and the summary are the demo's"
done
# One kept score a run, the same but for the date and the session's name.
scores=$(grep -v '^#' "$XDG_STATE_HOME/renda98/scores.tsv" | cut -f 2-6,8 | sort -u | wc -l)
runs=$(grep -vc '^#' "$XDG_STATE_HOME/renda98/scores.tsv")
{ [ "$runs" -eq 3 ] && [ "$scores" -eq 1 ]; } || fail "the kept scores differ: $(cat "$XDG_STATE_HOME/renda98/scores.tsv")"
echo "ok: the kept scores are the same with and without run-ahead"
