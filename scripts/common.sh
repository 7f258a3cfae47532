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
# (WIDTHxHEIGHT, else 1280x1024), and exports DISPLAY for it. The caller's
# EXIT trap calls stopXvfb.
startXvfb() {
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
# the command then ends with status 0.
openAndQuit() {
    "$@" >/dev/null &
    local viewer=$!
    timeout 300 xdotool search --sync --classname '^scooter-viewer$' >/dev/null
    xdotool mousemove 200 200 key q # real input through XTest; focus follows the pointer
    local status=0
    wait "$viewer" || status=$?
    echo "the viewer opened its window and quit with status $status"
    [ "$status" -eq 0 ]
}
