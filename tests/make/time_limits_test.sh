#!/usr/bin/env bash
# Every test of a build folder has a time limit of its own, the GoogleTest
# cases found in the test programs too: a test that hangs fails as itself
# within its limit instead of holding the suite until it is killed.
#
#   time_limits_test.sh BUILD_DIR
set -u

listing=$(ctest --test-dir "$1" --show-only=json-v1) || { echo "FAIL: ctest could not list the tests of $1" >&2; exit 1; }
python3 -c '
import json, sys
# A test program not built yet stands as one placeholder, which fails on its own.
tests = [t for t in json.load(sys.stdin)["tests"] if not t["name"].endswith("_NOT_BUILT")]
bare = [t["name"] for t in tests if not any(p["name"] == "TIMEOUT" for p in t.get("properties", []))]
if len(tests) < 100:
    sys.exit(f"FAIL: only {len(tests)} tests listed: the test programs were not looked into")
if bare:
    sys.exit(f"FAIL: {len(bare)} of {len(tests)} tests have no time limit: " + ", ".join(bare[:20]))
print(f"ok: all {len(tests)} tests have a time limit")
' <<<"$listing"
