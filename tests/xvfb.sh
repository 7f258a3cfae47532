#!/bin/sh
# Starts or stops the X server the GL tests draw on: a private Xvfb on a free
# display, so that the tests never touch the user's desktop.
#   xvfb.sh start DIR [WIDTHxHEIGHT[xDEPTH]]   writes the display name to
#       DIR/display once it is ready (screen 1280x1024, depth 24). If
#       XVFB_WINDOW_MANAGER holds a command line, such as openbox or
#       "mutter --x11 --replace" (run by sh, so its words may be quoted), it
#       is started on the new server, waited for until it manages the screen
#       by XVFB_DESKTOP_CONTROL, the tests' desktop-control program (CTest
#       names it), and stopped with the server.
#   xvfb.sh stop DIR   stops them and waits until they have ended
#   xvfb.sh free DIR...   fails, saying which run has it, unless each DIR is
#       free for a start from this script's parent (CTest runs it before the
#       tests, so that a second run in the same build folder ends at once)
# DIR belongs to the process that ran start (ctest, say): a start from it again
# (ctest --repeat) replaces its server, while a start or stop from any other
# process fails, with status 75, as long as that owner lives.
set -eu
dir=$2
screen=${3:-1280x1024}
case $screen in
*x*x*) ;;
*) screen=${screen}x24 ;;
esac

topFolder=$(dirname "$0")/..
. "$topFolder/scripts/processes.sh"
# A malformed time factor stops it before it starts anything.
exportTimeFactor || exit 2

# Ends the process whose id DIR/NAME.pid holds, if it is still the COMMAND
# started there, and waits until it has ended.
stopProcess() { # NAME COMMAND
    [ -f "$dir/$1.pid" ] || return 0
    pid=$(cat "$dir/$1.pid")
    if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$2" ]; then
        kill "$pid" 2>/dev/null || true
        if ! waitFor 5 "" ended "$pid"; then
            kill -9 "$pid" 2>/dev/null || true
            waitFor 5 "$2, process $pid, did not end on SIGKILL" ended "$pid"
        fi
    fi
    rm -f "$dir/$1.pid"
}

stopAll() {
    stopProcess wm "$(cat "$dir/wm.comm" 2>/dev/null || true)"
    stopProcess xvfb Xvfb
    rm -f "$dir/display" "$dir/number" "$dir/owner" "$dir/wm.comm"
}

# Fails unless DIR is free, stale (its owner has ended) or this script's
# parent's own.
checkFree() {
    if [ -f "$dir/owner" ]; then
        owner=$(cat "$dir/owner")
        if [ "$owner" != "$(identity $PPID)" ] && [ "$(identity "${owner%% *}")" = "$owner" ]; then
            echo "another test run (process ${owner%% *}) is using $dir; wait until it ends" >&2
            exit 75 # EX_TEMPFAIL: try again later
        fi
    fi
}

claim() {
    mkdir -p "$dir"
    checkFree
    stopAll
}

case $1 in
start)
    if [ -n "${XVFB_WINDOW_MANAGER:-}" ] && [ -z "${XVFB_DESKTOP_CONTROL:-}" ]; then
        echo "XVFB_WINDOW_MANAGER is set, but XVFB_DESKTOP_CONTROL names no desktop-control" \
            "program to wait for it with" >&2
        exit 2
    fi
    claim
    identity $PPID >"$dir/owner"
    # -displayfd picks a free display and writes its number once the server
    # accepts connections.
    setsid Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$screen" \
        3>"$dir/number" </dev/null >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    if ! waitFor --while $! 10 "Xvfb did not start" grep -q '^[0-9]' "$dir/number"; then
        cat "$dir/xvfb.log" >&2
        stopAll
        exit 1
    fi
    display=":$(head -n 1 "$dir/number")"
    if [ -n "${XVFB_WINDOW_MANAGER:-}" ]; then
        # The shell becomes the window manager (exec), which keeps its id.
        DISPLAY=$display setsid sh -c "exec $XVFB_WINDOW_MANAGER" </dev/null >"$dir/wm.log" 2>&1 &
        wm=$!
        echo $wm >"$dir/wm.pid"
        if ! DISPLAY=$display "$XVFB_DESKTOP_CONTROL" wait-for-manager $wm; then
            # Stopped with the server, if it still runs.
            cat "/proc/$wm/comm" >"$dir/wm.comm" 2>/dev/null || true
            echo "the window manager ($XVFB_WINDOW_MANAGER) did not start:" >&2
            cat "$dir/wm.log" >&2
            stopAll
            exit 1
        fi
        cat "/proc/$wm/comm" >"$dir/wm.comm"
    fi
    echo "$display" >"$dir/display"
    echo "Xvfb on $display"
    ;;
stop)
    claim
    ;;
free)
    shift
    for dir in "$@"; do
        checkFree
    done
    ;;
*)
    echo "usage: $0 start DIR [WIDTHxHEIGHT[xDEPTH]] | stop DIR | free DIR..." >&2
    exit 2
    ;;
esac
