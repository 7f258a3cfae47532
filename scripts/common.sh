# Steps the scripts share; sourced, not run.
# shellcheck shell=bash
topFolder=$PWD
source scripts/processes.sh

# The tests that place windows and send input, which the desktops' checks
# run under each desktop: the program tests (the documents' trace example
# among them), the screen tests and the input tests that send real input,
# each once, on the 24-bit screen.
# shellcheck disable=SC2034 # for the scripts that source this
desktopTests=(-R '^(program_tests|program_storm_tests|framework_screen_tests|viewer_screen_tests)\.'
    -E '\.depth16\.')

# Runs a command as root: directly when root already, else through sudo.
asRoot() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Makes what is built from the same sources the same bytes: every time stamp
# the last commit's (SOURCE_DATE_EPOCH; in a release tarball, which has no
# .git, that of its files, which is the commit's too) unless the caller sets
# one, and file modes whatever the builder's umask.
reproducibleBuild() {
    umask 022
    if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
        if [ -e .git ]; then
            SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
        else
            SOURCE_DATE_EPOCH=$(stat -c %Y CMakeLists.txt)
        fi
    fi
    export SOURCE_DATE_EPOCH
}

# Runs a command as one step of a longer check: says what it starts, and when
# it has ended, how long it took. stepContext, when set (a chroot's name, say),
# starts each line.
step() {
    local label=${stepContext:+$stepContext: }$* start
    echo "=== $label"
    start=$(date +%s%N)
    "$@"
    printf '=== %s took %.1f s\n' "$label" "$((($(date +%s%N) - start) / 1000000))e-3"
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

# --- The X server and the viewer's window --------------------------------------
# What is asked of the desktop there (waiting for a window manager; finding,
# focusing and quitting the viewer's window) is asked of the tests'
# desktop-control program (tests/support/desktop), which the first function
# here that needs it builds, in build/programtests.

desktopControl=$PWD/build/programtests/tests/desktop-control

# Builds desktop-control, once for this shell, and gives it the time factor:
# called in the caller's shell, not in a command substitution, for the once
# to hold.
buildDesktopControl() {
    [ -z "${desktopControlBuilt:-}" ] || return 0
    local log
    scripts/install-packages.sh tests
    log=$(configureAndBuild programtests desktop-control 2>&1) || {
        echo "$log" >&2
        return 1
    }
    exportTimeFactor || return
    desktopControlBuilt=true
}

# Starts a private Xvfb on a free display, with a screen of the size given
# (WIDTHxHEIGHT[xDEPTH], else 1280x1024x24), and exports DISPLAY for it. A
# server this shell started before is stopped first. The caller's EXIT trap
# calls stopXvfb.
# shellcheck disable=SC2120 # the screen is for the callers that want another
startXvfb() { # [SCREEN]
    stopXvfb
    xvfbDir=$(mktemp -d)
    runXvfb "$@"
}

# The same with a window manager on it, as on a user's desktop: openbox, with
# none of its own mouse or key bindings (scripts/openbox-rc.xml), which would
# otherwise grab the input meant for the viewer. Its settings are given by
# their full path (by a relative one, openbox kept its default bindings),
# through a link in the server's folder, a path of mktemp's: the command is
# one line of shell (xvfb.sh runs it with sh -c), and the project's path may
# hold spaces or quotes.
# shellcheck disable=SC2120 # the screen is for the callers that want another
startDesktop() { # [SCREEN]
    buildDesktopControl || return
    stopXvfb
    xvfbDir=$(mktemp -d)
    ln -s "$PWD/scripts/openbox-rc.xml" "$xvfbDir/openbox-rc.xml"
    XVFB_DESKTOP_CONTROL=$desktopControl \
        XVFB_WINDOW_MANAGER="openbox --sm-disable --config-file $xvfbDir/openbox-rc.xml" runXvfb "$@"
}

runXvfb() {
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

# Waits for the viewer's window and sets viewerWindow to its id. Given the
# viewer's process (a child of this shell), it fails at once, with that
# process's status (1 for 0), should the process end first; without one (a
# viewer handed on to init, as a desktop's launcher does), the window alone
# is waited for.
waitForViewerWindow() { # [PID]
    local status=0
    buildDesktopControl || return
    viewerWindow=$("$desktopControl" viewer-window "$@") && return
    if [ $# -gt 0 ] && ended "$1"; then
        wait "$1" || status=$?
        echo "it ended with status $status" >&2
        return $((status == 0 ? 1 : status))
    fi
    return 1
}

# Gives the viewer's window the keyboard focus as a person would.
focusViewerWindow() { # WINDOW
    buildDesktopControl && "$desktopControl" focus "$1"
}

# Quits the viewer whose window is given with a real q key (XTest), as a
# person would, and waits until the window has gone.
quitViewerWindow() { # WINDOW
    buildDesktopControl && "$desktopControl" quit "$1"
}

# Runs a command that opens the viewer on the X server DISPLAY names, waits
# for the viewer's window, quits it with a real q key (XTest) as a person
# would, and fails unless the command then ends with status 0 within 60 s
# (times TEST_TIME_FACTOR). Its standard output goes to /dev/null, or with
# --output FILE to FILE; its standard error to the caller's, or with --errors
# FILE to FILE.
openAndQuit() {
    local output=/dev/null errors=
    while [ $# -gt 0 ]; do
        case $1 in
        --output) output=$2 && shift 2 ;;
        --errors) errors=$2 && shift 2 ;;
        *) break ;;
        esac
    done
    buildDesktopControl || return
    # The caller's standard error is kept as it is, not opened anew (through
    # /dev/stderr), which would empty the log file it may be.
    if [ -n "$errors" ]; then
        "$@" >"$output" 2>"$errors" &
    else
        "$@" >"$output" &
    fi
    local viewer=$! status=0
    waitForViewerWindow "$viewer" || return
    if ! quitViewerWindow "$viewerWindow" ||
        ! waitFor 60 "the viewer did not end after q" ended "$viewer"; then
        kill "$viewer" 2>/dev/null || true
        wait "$viewer" || true
        return 1
    fi
    wait "$viewer" || status=$?
    echo "the viewer opened its window and quit with status $status"
    [ "$status" -eq 0 ]
}
