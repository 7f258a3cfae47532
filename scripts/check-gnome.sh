#!/usr/bin/env bash
# Runs the tests that place windows and send input, the same ones as
# check-desktops.sh, under GNOME on Wayland: mutter as a headless Wayland
# compositor with one virtual monitor of the suite's screen size, and the
# tests as X clients of the Xwayland it starts, whose window manager it is.
# Installs what is missing (install-packages.sh gnome), builds the default
# preset, and prints the result and time; fails if a test failed.
#   check-gnome.sh
#
# mutter picks its Xwayland's display number itself, and runs the command it
# is given, here this script again (--on-xwayland), once that display is
# ready, with DISPLAY naming it; it ends when the command ends. It runs in a
# mount and network namespace of its own (bwrap): its X sockets go to a
# /tmp/.X11-unix of its own (mode 1777, as mutter wants it), and neither they
# nor the other X servers of the machine are seen across. In that namespace
# the suite's X server folder is one of the check's own, whose display file
# names the Xwayland display, and CTest starts no Xvfb (-FA): the tests find
# the Xwayland as they find their Xvfb, and a test run of this build outside
# the namespace keeps its own folder. mutter keeps its settings on a session
# bus of its own (dbus-run-session), and they and its caches go to
# build/default/desktops/gnome, not the home.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

serverDir=$PWD/build/default/tests/xvfb

if [ "${1:-}" = --on-xwayland ]; then
    # mutter, which runs this command, manages its Xwayland's screen; tests
    # run on a bare one would test another desktop.
    build/default/tests/desktop-control wait-for-manager "$PPID" || exit 1
    echo "$DISPLAY" >"$serverDir/display"
    echo "Xwayland on $DISPLAY"
    exec ctest --preset default -FA '^xvfb$' "${desktopTests[@]}"
fi
[ $# -eq 0 ] || {
    echo "usage: $0" >&2
    exit 2
}

scripts/install-packages.sh gnome
# A run already testing this build: nothing is rebuilt under it.
sh tests/xvfb.sh free build/default/tests/xvfb build/default/tests/xvfb16
configureAndBuild default

home=$PWD/build/default/desktops/gnome
rm -rf "$home"
mkdir -p "$home" "$serverDir"
# The Wayland socket's path must fit a socket address (108 bytes), which one
# in the project's folder may not.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
mkdir "$work/xvfb"

echo "=== gnome: mutter --headless --wayland, with its Xwayland"
start=$(date +%s%N)
result=passed
XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data" \
    XDG_RUNTIME_DIR="$work/runtime" \
    bwrap --dev-bind / / --perms 1777 --tmpfs /tmp/.X11-unix --bind "$work/xvfb" "$serverDir" \
    --unshare-net --die-with-parent -- \
    dbus-run-session -- mutter --headless --wayland --virtual-monitor 1280x1024 -- \
    "$PWD/scripts/check-gnome.sh" --on-xwayland || result=FAILED
printf '=== gnome    %s in %.1f s\n' $result "$((($(date +%s%N) - start) / 1000000))e-3"
[ $result = passed ]
