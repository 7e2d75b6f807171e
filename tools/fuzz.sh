#!/bin/sh
# Runs each libFuzzer target for SECONDS on top of its seed corpus, both at
# once. New inputs go to a scratch folder; a crash or broken invariant is kept
# in fuzz/regressions/TARGET/ (commit it: every test build replays it) and
# fails the run. Usage: tools/fuzz.sh BUILD_DIR SECONDS
set -eu
build=$1
seconds=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for target in keyscript game; do
    mkdir -p "$scratch/$target" "fuzz/regressions/$target"
    (
        if "$build/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
            -artifact_prefix="fuzz/regressions/$target/" \
            "$scratch/$target" "fuzz/corpus/$target" >"$scratch/$target.log" 2>&1; then
            echo ok >"$scratch/$target.status"
        else
            echo failed >"$scratch/$target.status"
        fi
    ) &
done
wait

failed=0
for target in keyscript game; do
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$target.log")
    time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$scratch/$target.log")
    if [ "$(cat "$scratch/$target.status")" = ok ]; then
        echo "fuzz $target: ${runs:-?} runs in ${time:-?} s, nothing found"
    else
        failed=1
        echo "fuzz $target: FAILED; the input that broke it is kept in fuzz/regressions/$target/:" >&2
        grep -E 'ERROR|broken|failed|SUMMARY|Test unit written' "$scratch/$target.log" >&2 || tail -40 "$scratch/$target.log" >&2
    fi
done
exit $failed
