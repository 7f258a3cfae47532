# What the docs' checks that run the viewer share: private X servers on free
# displays, the viewer's window, and its end. Sourced by those checks, which
# set `viewer` and `work` (a scratch folder) and call `cleanUp` on exit. The
# processes started are listed in $work/started, so that those a subshell
# starts are ended too.

fail() {
    echo "$*" >&2
    exit 1
}

# Whether process PID runs (a zombie has ended).
alive() {
    [ -r "/proc/$1/stat" ] && [ "$(sed 's/.*) //' "/proc/$1/stat" | cut -c 1)" != Z ]
}

# Whether nothing uses display number N on this machine.
displayIsFree() {
    [ ! -e "/tmp/.X$1-lock" ] && [ ! -e "/tmp/.X11-unix/X$1" ]
}

# A display name that nothing on this machine answers as, NAME or the next free one after it.
absentDisplay() {
    number=${1#:}
    while ! displayIsFree "$number"; do
        number=$((number + 1))
    done
    echo ":$number"
}

# Starts `Xvfb :N OPTIONS...` on a free display N, trying others when another
# run takes it first, and sets `display` to ":N" once it answers.
startServer() {
    number=$((200 + $$ % 500))
    tries=0
    while [ $tries -lt 20 ]; do
        tries=$((tries + 1))
        number=$((number + 1))
        displayIsFree $number || continue
        Xvfb ":$number" "$@" </dev/null >"$work/xvfb.$number.log" 2>&1 &
        pid=$!
        waited=0
        while alive $pid && [ $waited -lt 200 ]; do
            if xdpyinfo -display ":$number" >/dev/null 2>&1; then
                echo $pid >>"$work/started"
                serverPid=$pid
                display=":$number"
                return 0
            fi
            sleep 0.05
            waited=$((waited + 1))
        done
        kill $pid 2>/dev/null || true
        wait $pid 2>/dev/null || true
    done
    fail "no private X server would start (Xvfb $*): $(cat "$work"/xvfb.*.log)"
}

# The viewer windows on DISPLAY, one id a line.
viewerWindows() {
    DISPLAY=$1 xdotool search --onlyvisible --classname '^scooter-viewer$' 2>/dev/null || true
}

# Waits until a viewer window that was not among BEFORE (ids) is shown on
# DISPLAY, and sets `window` to it; fails naming STDERR-FILE's content if the
# viewer with process id PID ends first.
waitForWindow() { # DISPLAY PID STDERR-FILE BEFORE
    waited=0
    while [ $waited -lt 600 ]; do
        for window in $(viewerWindows "$1"); do
            case " $4 " in
            *" $window "*) ;;
            *) return 0 ;;
            esac
        done
        alive "$2" || fail "the viewer ended without a window: $(cat "$3")"
        sleep 0.05
        waited=$((waited + 1))
    done
    fail "the viewer showed no window on $1 in 30 s"
}

# Starts COMMAND in the background, its output in $work/out and its errors
# in $work/err; `viewerPid` is its id. The environment is the caller's: set
# DISPLAY and the like before.
startCommand() {
    "$@" >"$work/out" 2>"$work/err" &
    viewerPid=$!
    echo $viewerPid >>"$work/started"
}
# Starts the viewer with ARGUMENTS so.
startViewer() {
    startCommand "$viewer" "$@"
}

# Waits up to 30 s for the viewer to end and sets `status` to its exit
# status; fails if it still runs, saying after WHAT.
waitForEnd() { # [WHAT]
    waited=0
    while alive "$viewerPid" && [ $waited -lt 600 ]; do
        sleep 0.05
        waited=$((waited + 1))
    done
    ! alive "$viewerPid" || fail "the viewer still runs 30 s after ${1:-its start}"
    status=0
    wait "$viewerPid" || status=$?
}

cleanUp() {
    started=$(cat "$work/started" 2>/dev/null || true)
    for pid in $started; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $started; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
