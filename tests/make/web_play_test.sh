#!/usr/bin/env bash
# make web-play on a port another program holds, and on no port at all: one
# line on stderr that says so and how to choose another (WEB_PORT=), in
# English and in Japanese, status not 0, no Python traceback. The browser build itself is not remade here
# (make -o web): the port is taken before anything is served.
#
#   web_play_test.sh SOURCE_DIR
set -u

source=$(realpath "$1")
work=$(mktemp -d /tmp/renda98-webplay-XXXXXX)
holder_pid=""
cleanup() { [ -n "$holder_pid" ] && kill "$holder_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A listening socket on a port the system picks; its number comes down a pipe.
mkfifo "$work/port"
python3 -c '
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen()
with open(sys.argv[1], "w") as out:
    print(s.getsockname()[1], file=out)
time.sleep(600)
' "$work/port" &
holder_pid=$!
read -r busy <"$work/port" || fail "no port from the holder"

# make web-play WEB_PORT=VALUE with the messages in LANGUAGE (empty:
# English): besides make's own line of the recipe that failed, its stderr
# must be the one line MESSAGE.
expect_one_line() {
    local language=$1 value=$2 message=$3
    # As a player types it, not as a make that runs this test would pass on its flags.
    env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 LANGUAGE="$language" \
        make -s -C "$source" -o web web-play WEB_PORT="$value" WEB_SITE="$work/site" >"$work/out" 2>"$work/all" &&
        fail "make web-play WEB_PORT=$value served"
    grep -Ev '^make(\[[0-9]+\])?: \*\*\* ' "$work/all" >"$work/err"
    { [ "$(wc -l <"$work/err")" -eq 1 ] && grep -qxF "$message" "$work/err"; } ||
        { cat "$work/err" >&2; fail "make web-play WEB_PORT=$value did not say '$message' in one line"; }
    echo "ok: WEB_PORT=$value: $(cat "$work/err")"
}
expect_one_line "" "$busy" \
    "renda98: port $busy is busy (another program serves on it); choose another with make web-play WEB_PORT=$((busy + 1))"
expect_one_line "" http "renda98: WEB_PORT must be a port number from 1 to 65535, not 'http'"
# In Japanese as the program's messages are, from the same catalogue.
expect_one_line ja "$busy" \
    "renda98: ポート $busy は使用中です（別のプログラムが使っています）。make web-play WEB_PORT=$((busy + 1)) で別のポートを選んでください"
expect_one_line ja http "renda98: WEB_PORT には 1 から 65535 までのポート番号を指定してください（'http' ではなく）"
