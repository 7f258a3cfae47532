#!/bin/sh
# Starts or stops the X server the GL tests draw on: a private Xvfb on a free
# display, so that the tests never touch the user's desktop.
#   xvfb.sh start DIR [WIDTHxHEIGHT[xDEPTH]]   writes the display name to
#       DIR/display once it is ready (screen 1280x1024, depth 24). If
#       XVFB_WINDOW_MANAGER names a command, such as openbox, it is started on
#       the new server, waited for until it manages the screen, and stopped
#       with the server.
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

# A process's id and start time, which no later process of the same id shares.
identity() {
    start=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d ' ' -f 20)
    [ -z "$start" ] || echo "$1 $start"
}

# Whether a process runs (a zombie has ended). It may end between any two
# reads of its /proc entry, so the entry is read once.
alive() {
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c 1)
    [ -n "$state" ] && [ "$state" != Z ]
}

# Ends the process whose id DIR/NAME.pid holds, if it is still the COMMAND
# started there, and waits until it has ended.
stopProcess() { # NAME COMMAND
    [ -f "$dir/$1.pid" ] || return 0
    pid=$(cat "$dir/$1.pid")
    if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$2" ]; then
        kill "$pid" 2>/dev/null || true
        tries=0
        while alive "$pid"; do
            tries=$((tries + 1))
            [ $tries -ne 100 ] || kill -9 "$pid" 2>/dev/null || true
            sleep 0.05
        done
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
    claim
    identity $PPID >"$dir/owner"
    # -displayfd picks a free display and writes its number once the server
    # accepts connections.
    setsid Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$screen" \
        3>"$dir/number" </dev/null >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    tries=0
    until [ -s "$dir/number" ] && grep -q '^[0-9]' "$dir/number"; do
        tries=$((tries + 1))
        if [ $tries -gt 200 ] || ! alive "$(cat "$dir/xvfb.pid")"; then
            echo "Xvfb did not start:" >&2
            cat "$dir/xvfb.log" >&2
            stopAll
            exit 1
        fi
        sleep 0.05
    done
    display=":$(head -n 1 "$dir/number")"
    if [ -n "${XVFB_WINDOW_MANAGER:-}" ]; then
        # shellcheck disable=SC2086 # the command may carry its arguments
        DISPLAY=$display setsid $XVFB_WINDOW_MANAGER </dev/null >"$dir/wm.log" 2>&1 &
        wm=$!
        echo $wm >"$dir/wm.pid"
        # It is ready once it has taken the screen: the root window then names
        # its check window (xprop, from x11-utils).
        tries=0
        until DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |
            grep -q 'window id'; do
            tries=$((tries + 1))
            if [ $tries -gt 400 ] || ! alive $wm; then
                echo "the window manager ($XVFB_WINDOW_MANAGER) did not start:" >&2
                cat "$dir/wm.log" >&2
                stopAll
                exit 1
            fi
            sleep 0.05
        done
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
