# Steps the scripts share; sourced, not run.

# The viewer's window title, by which the scripts find its window.
viewerTitle='Velmora, Ivo Tarquel, 318466'

# Runs a command as root: directly when root already, else through sudo.
asRoot() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Tries a command every tenth of a second until it succeeds, for up to the
# seconds given; fails with the message given if it never does.
waitUntil() { # SECONDS MESSAGE COMMAND...
    local tries=$(($1 * 10)) message=$2
    shift 2
    until "$@"; do
        tries=$((tries - 1))
        if [ $tries -le 0 ]; then
            echo "$message" >&2
            return 1
        fi
        sleep 0.1
    done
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

# Starts a private Xvfb on a free display, with a screen of the size given
# (WIDTHxHEIGHT[xDEPTH], else 1280x1024x24), and exports DISPLAY for it. A
# server this shell started before is stopped first. The caller's EXIT trap
# calls stopXvfb.
startXvfb() {
    stopXvfb
    xvfbDir=$(mktemp -d)
    runXvfb "$@"
}

# The same with a window manager on it, as on a user's desktop: openbox, with
# none of its own mouse or key bindings (scripts/openbox-rc.xml), which would
# otherwise grab the input meant for the viewer. Its settings are given by
# their full path (by a relative one, openbox kept its default bindings),
# through a link in the server's folder: xvfb.sh splits the command at its
# spaces, and the project's path may have some.
startDesktop() {
    stopXvfb
    xvfbDir=$(mktemp -d)
    ln -s "$PWD/scripts/openbox-rc.xml" "$xvfbDir/openbox-rc.xml"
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

# Whether a window manager runs on the X server DISPLAY names.
windowManagerRuns() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Waits up to 300 s for the viewer's window and sets viewerWindow to its id.
# Given the viewer's process (a child of this shell), it fails at once, with
# that process's status (1 for 0), should the process end first; without one
# (a viewer handed on to init, as a desktop's launcher does), the window alone
# is waited for.
waitForViewerWindow() { # [PID]
    local start=$SECONDS status=0
    viewerWindow=
    until viewerWindow=$(xdotool search --name "^$viewerTitle\$" 2>/dev/null | head -n 1) &&
        [ -n "$viewerWindow" ]; do
        if [ $# -gt 0 ] && ! kill -0 "$1" 2>/dev/null; then
            wait "$1" || status=$?
            echo "the viewer ended with status $status before its window appeared" >&2
            return $((status == 0 ? 1 : status))
        fi
        if ((SECONDS - start >= 300)); then
            echo "the viewer's window did not appear in 300 s" >&2
            return 1
        fi
        sleep 0.1
    done
}

# Gives the viewer's window the keyboard focus as a person would: on a bare
# server, focus follows the pointer; under a window manager the window is
# activated once the window manager has taken it on (given it a desktop).
focusViewerWindow() { # WINDOW
    if ! windowManagerRuns; then
        xdotool mousemove --window "$1" 200 200
        return
    fi
    waitUntil 30 "the window manager did not take on the viewer's window in 30 s" \
        windowHasDesktop "$1" &&
        # Asked to activate a window on a window manager that has only just
        # started, xdotool has been seen to fail to read the active window
        # and go on; the request is made again until the window manager names
        # the window as the active one.
        waitUntil 5 "the window manager did not make the viewer's window the active one" \
            activateWindow "$1"
}

windowHasDesktop() { # WINDOW
    xprop -id "$1" _NET_WM_DESKTOP 2>/dev/null | grep -q '= '
}

activateWindow() { # WINDOW
    xdotool windowactivate --sync "$1" 2>/dev/null &&
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

viewerWindowGone() {
    ! xdotool search --name "^$viewerTitle\$" >/dev/null
}

# Quits the viewer whose window is given with a real q key (XTest), as a
# person would, and waits up to 60 s for every window of the viewer's title
# to go; for a viewer that is not a child of this shell.
quitViewerWindow() { # WINDOW
    focusViewerWindow "$1" && xdotool key q &&
        waitUntil 60 "the viewer did not quit on q in 60 s" viewerWindowGone
}

# Runs a command that opens the viewer on the X server DISPLAY names, waits
# for the viewer's window, quits it with a real q key (XTest) as a person
# would, and fails unless the command then ends with status 0 within 60 s.
# Its standard output goes to /dev/null, or with --output FILE to FILE; its
# standard error to the caller's, or with --errors FILE to FILE.
openAndQuit() {
    local output=/dev/null errors=
    while [ $# -gt 0 ]; do
        case $1 in
        --output) output=$2 && shift 2 ;;
        --errors) errors=$2 && shift 2 ;;
        *) break ;;
        esac
    done
    # The caller's standard error is kept as it is, not opened anew (through
    # /dev/stderr), which would empty the log file it may be.
    if [ -n "$errors" ]; then
        "$@" >"$output" 2>"$errors" &
    else
        "$@" >"$output" &
    fi
    local viewer=$! status=0
    waitForViewerWindow "$viewer" || return
    focusViewerWindow "$viewerWindow" && xdotool key q || {
        kill "$viewer" 2>/dev/null
        wait "$viewer"
        return 1
    }
    if ! timeout 60 tail --pid="$viewer" -f /dev/null; then
        kill "$viewer" 2>/dev/null || true
        echo "the viewer did not quit on q in 60 s" >&2
        return 1
    fi
    wait "$viewer" || status=$?
    echo "the viewer opened its window and quit with status $status"
    [ "$status" -eq 0 ]
}
