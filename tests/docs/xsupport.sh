# What the docs' checks that run the viewer share: private X servers on free
# displays, the viewer's window, and its end. Sourced by those checks, which
# set `viewer`; sourcing makes their scratch folder, `work`, and ends, on
# exit, what they started and the folder (`cleanUp`). The processes started
# are listed in $work/started with their start times, so that those a
# subshell starts are ended too, and a later process that got the id of one
# that has ended is left alone.

fail() {
    echo "$*" >&2
    exit 1
}

# xdotool, failing with what it was asked to do.
xdo() {
    xdotool "$@" || fail "xdotool $* failed (DISPLAY=${DISPLAY:-})"
}

# Whether process PID runs (a zombie has ended). It may end between any two
# reads of its /proc entry, so the entry is read once.
alive() {
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c 1)
    [ -n "$state" ] && [ "$state" != Z ]
}

# A process's id and start time, which no later process of the same id shares.
identity() {
    start=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d ' ' -f 20)
    [ -z "$start" ] || echo "$1 $start"
}
started() {
    identity "$1" >>"$work/started"
}

# A display name that no X server answers as: NAME, or the next number after
# it. A server in a chroot has its lock file elsewhere but can still answer
# through the abstract socket, so each is asked.
absentDisplay() {
    number=${1#:}
    while [ -e "/tmp/.X$number-lock" ] || xdpyinfo -display ":$number" >/dev/null 2>&1; do
        number=$((number + 1))
    done
    echo ":$number"
}

# Starts `Xvfb OPTIONS...` on a display it finds free itself (-displayfd),
# and sets `display` to its name and `serverPid` to its id once it answers.
# Its screen has a width of this process's own, so that a display that
# answers as another server is told apart and tried again; -noreset keeps
# it from resetting, and refusing connections meanwhile, each time the last
# client goes, as this check's own probe does before the viewer connects.
serverPid=""
startServer() {
    width=$((1200 + $$ % 200))
    tries=0
    while [ $tries -lt 10 ]; do
        tries=$((tries + 1))
        rm -f "$work/number"
        Xvfb -displayfd 3 -noreset -screen 0 "${width}x1024x24" "$@" 3>"$work/number" </dev/null \
            >"$work/xvfb.log" 2>&1 &
        serverPid=$!
        started $serverPid
        waited=0
        until grep -q '^[0-9]' "$work/number" 2>/dev/null; do
            alive $serverPid && [ $waited -lt 400 ] ||
                fail "no private X server would start (Xvfb $*): $(cat "$work/xvfb.log")"
            sleep 0.05
            waited=$((waited + 1))
        done
        display=":$(head -n 1 "$work/number")"
        if xdpyinfo -display "$display" 2>/dev/null | grep -q "dimensions: *${width}x1024 "; then
            return 0
        fi
        kill $serverPid 2>/dev/null || true
        wait $serverPid 2>/dev/null || true
    done
    fail "no private X server on a display of its own answered in $tries tries"
}

# The viewer windows on DISPLAY, one id a line.
viewerWindows() {
    DISPLAY=$1 xdotool search --onlyvisible --classname '^scooter-viewer$' 2>/dev/null || true
}

# Waits until a viewer window that was not among BEFORE (ids) is shown on
# DISPLAY, and sets `window` to it; fails naming STDERR-FILE's content if the
# viewer with process id PID ends first. Given SERVER (the display's X
# server's id), returns 1 at once if that server ends, as no window can come.
waitForWindow() { # DISPLAY PID STDERR-FILE BEFORE [SERVER]
    waited=0
    while [ $waited -lt 600 ]; do
        for window in $(viewerWindows "$1"); do
            case " $4 " in
            *" $window "*) ;;
            *) return 0 ;;
            esac
        done
        [ -z "${5:-}" ] || alive "$5" || return 1
        alive "$2" || fail "the viewer ended without a window: $(cat "$3")" \
            "(the last X server started, $serverPid: $(alive "$serverPid" && echo running ||
                echo ended), $(cat "$work/xvfb.log"))"
        sleep 0.05
        waited=$((waited + 1))
    done
    fail "the viewer showed no window on $1 in 30 s"
}

# Whether the X server that wrote $work/xvfb.log ended on a fatal signal of
# its own (a crash, as opposed to being stopped).
serverCrashed() {
    grep -q '^(EE) Caught signal [0-9]*' "$work/xvfb.log"
}

# Starts COMMAND in the background, its output in $work/out and its errors
# in $work/err; `viewerPid` is its id. The environment is the caller's: set
# DISPLAY and the like before.
startCommand() {
    "$@" >"$work/out" 2>"$work/err" &
    viewerPid=$!
    started $viewerPid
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
    if [ -f "$work/started" ]; then
        while read -r pid start; do
            [ "$(identity "$pid")" != "$pid $start" ] || kill "$pid" 2>/dev/null || true
        done <"$work/started"
        while read -r pid start; do
            wait "$pid" 2>/dev/null || true
        done <"$work/started"
    fi
    rm -rf "$work"
}

work=$(mktemp -d)
trap cleanUp EXIT
