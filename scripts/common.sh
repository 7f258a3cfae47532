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

# Starts a private Xvfb on a free display, exports DISPLAY for it, and stops
# it when the script exits (the caller's own EXIT trap must call stopXvfb).
startXvfb() {
    xvfbDir=$(mktemp -d)
    tests/xvfb.sh start "$xvfbDir" >/dev/null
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
