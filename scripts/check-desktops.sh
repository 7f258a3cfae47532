#!/usr/bin/env bash
# Runs the tests that place windows and send input under each desktop the
# tests are checked on: the program tests (the storm among them), the screen
# tests, the input tests in the test's own window (framework_screen_tests)
# and the documents' trace example, on the suite's X server with a window
# manager that tests/xvfb.sh starts (XVFB_WINDOW_MANAGER) and waits for until
# it manages the screen. The 16-bit screen's run of them is left to the
# suite. Installs what is missing (install-packages.sh desktops), builds the
# default preset, and prints each desktop's result and time; fails if any
# failed.
#   check-desktops.sh [DESKTOP...]   openbox, mutter, kwin, xfwm4 (by default all)
#
# The window managers that keep their settings on a user's session bus
# (mutter, kwin and xfwm4) run on one of their own (dbus-run-session); each
# desktop's settings and caches go to build/default/desktops/DESKTOP, not the
# home.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

desktops=("$@")
[ ${#desktops[@]} -gt 0 ] || desktops=(openbox mutter kwin xfwm4)
for desktop in "${desktops[@]}"; do
    case $desktop in
    openbox | mutter | kwin | xfwm4) ;;
    *)
        echo "usage: $0 [openbox|mutter|kwin|xfwm4]..." >&2
        exit 2
        ;;
    esac
done

scripts/install-packages.sh desktops
# A run already testing this build: nothing is rebuilt under it.
sh tests/xvfb.sh free build/default/tests/xvfb build/default/tests/xvfb16
configureAndBuild default

# Each desktop's window manager, as a command line for XVFB_WINDOW_MANAGER
# (run by sh), and what it runs under. openbox has none of its own bindings
# (scripts/openbox-rc.xml, as on the Windows check's desktop); mutter runs
# as an X11 window manager and compositor, not a Wayland one; kwin and xfwm4
# composite too, as they do by default.
windowManager() { # DESKTOP
    local settings=$PWD/scripts/openbox-rc.xml # put in single quotes for sh, whatever it holds
    case $1 in
    openbox) echo "openbox --sm-disable --config-file '${settings//\'/\'\\\'\'}'" ;;
    mutter) echo "mutter --x11 --replace" ;;
    kwin) echo "kwin_x11" ;;
    xfwm4) echo "xfwm4" ;;
    esac
}
sessionBus() { # DESKTOP
    case $1 in
    openbox) ;;
    *) echo dbus-run-session -- ;;
    esac
}


runUnder() { # DESKTOP
    local home=$PWD/build/default/desktops/$1
    rm -rf "$home"
    mkdir -p "$home"
    # The session bus, and the services it starts, have the same folders.
    # shellcheck disable=SC2046 # the session bus's command, or none
    XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data" \
        XVFB_WINDOW_MANAGER="$(windowManager "$1")" $(sessionBus "$1") \
        ctest --preset default "${desktopTests[@]}"
}

results=()
failed=0
for desktop in "${desktops[@]}"; do
    echo "=== $desktop: $(windowManager "$desktop")"
    start=$(date +%s%N)
    result=passed
    runUnder "$desktop" || result=FAILED
    [ $result = passed ] || failed=1
    results+=("$(printf '%-8s %s in %.1f s' "$desktop" $result \
        "$((($(date +%s%N) - start) / 1000000))e-3")")
done
echo "=== the desktops"
printf '%s\n' "${results[@]}"
exit $failed
