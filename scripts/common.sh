# Steps the scripts share; sourced, not run.

# Runs a command as root: directly when root already, else through sudo.
asRoot() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Configures and builds one preset; any further arguments are build targets.
configureAndBuild() {
    local preset=$1
    shift
    local targets=()
    [ $# -eq 0 ] || targets=(--target "$@")
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
}

# Starts a private Xvfb on a free display, with a screen of the size given
# (WIDTHxHEIGHT[xDEPTH], else 1280x1024x24), and exports DISPLAY for it. A
# server this shell started before is stopped first. The caller's EXIT trap
# calls stopXvfb.
startXvfb() {
    stopXvfb
    xvfbDir=$(mktemp -d)
    tests/xvfb.sh start "$xvfbDir" "${1:-1280x1024}" >/dev/null
    DISPLAY=$(cat "$xvfbDir/display")
    export DISPLAY
}

stopXvfb() {
    if [ -n "${xvfbDir:-}" ]; then
        tests/xvfb.sh stop "$xvfbDir"
        rm -rf "$xvfbDir"
        xvfbDir=
    fi
}

# Runs a command that opens the viewer on the X server DISPLAY names, waits
# for the viewer's window, quits it with q as a person would, and fails unless
# the command then ends with status 0. A command that ends before the window
# appears fails at once, with its status (1 for 0); one whose window has not
# appeared in 300 s is ended.
openAndQuit() {
    "$@" >/dev/null &
    local viewer=$! status=0 start=$SECONDS
    until xdotool search --classname '^scooter-viewer$' >/dev/null; do
        if ! kill -0 "$viewer" 2>/dev/null; then
            wait "$viewer" || status=$?
            echo "the viewer ended with status $status before its window appeared" >&2
            return $((status == 0 ? 1 : status))
        fi
        if ((SECONDS - start >= 300)); then
            kill "$viewer" 2>/dev/null || true
            wait "$viewer" || true
            echo "the viewer's window did not appear in 300 s" >&2
            return 1
        fi
        sleep 0.1
    done
    xdotool mousemove 200 200 key q # real input through XTest; focus follows the pointer
    wait "$viewer" || status=$?
    echo "the viewer opened its window and quit with status $status"
    [ "$status" -eq 0 ]
}
