#!/usr/bin/env bash
# Measures how soon the viewer ends after q and after Esc: from the key sent
# through XTest (xdotool, whose own few milliseconds count too) to the end of
# the process, on a private bare X server and on one with a window manager
# (openbox), as the tests run it.
#   measure-quit.sh [-n TRIES] [PROGRAM]...
#     TRIES    tries of each key on each server (default 3)
#     PROGRAM  a viewer's program file; one ending in .exe runs under Wine, in
#              a prefix of this script's own, build/measure-quit-wine, made
#              when missing. By default this tree's viewer, built if missing,
#              and its Windows program, if built.
# Without openbox (which scripts/install-packages.sh windows installs, with
# Wine), the bare server alone is measured.
set -euo pipefail
tries=3
if [ "${1:-}" = -n ]; then
    tries=$2
    shift 2
fi
programs=()
for program in "$@"; do
    programs+=("$(realpath "$program")")
done
cd "$(dirname "$0")/.."
source scripts/common.sh
scripts/install-packages.sh tests # the viewer's build, Xvfb, xdotool and xprop
if [ ${#programs[@]} -eq 0 ]; then
    configureAndBuild viewer scooter-viewer >/dev/null
    programs=(build/viewer/viewer/scooter-viewer)
    [ ! -f build/windows/scooter-viewer.exe ] || programs+=(build/windows/scooter-viewer.exe)
fi
underWine=false
[[ " ${programs[*]} " != *".exe "* ]] || underWine=true
! $underWine || command -v wine >/dev/null || scripts/install-packages.sh windows
servers=(startXvfb)
! command -v openbox >/dev/null || servers+=(startDesktop)
# As scripts/test-windows.sh runs Wine.
export WINEPREFIX=$PWD/build/measure-quit-wine WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# wineserver -k ends the Wine processes of this prefix, and only those.
endWine() { ! $underWine || wineserver -k 2>/dev/null || true; }
viewer=
errors=$(mktemp)
cleanUp() {
    [ -z "$viewer" ] || kill "$viewer" 2>/dev/null || true
    endWine
    stopXvfb
    rm -f "$errors"
}
trap cleanUp EXIT
if $underWine && [ ! -d "$WINEPREFIX" ]; then
    mkdir -p build
    wineboot --init >/dev/null 2>&1
    wineserver -w
fi

# Opens the program, quits it with the key once its window has the focus and
# it has drawn for a second, and writes the milliseconds from the key to its
# end, and its status when not 0. A program that ends before its window
# appears stops the run, with what it wrote to standard error.
quitAfter() { # KEY COMMAND...
    local key=$1 start status=0
    shift
    "$@" >/dev/null 2>"$errors" &
    viewer=$!
    waitForViewerWindow "$viewer" || { cat "$errors" >&2; return 1; }
    focusViewerWindow "$viewerWindow"
    sleep 1
    start=$(date +%s%N)
    xdotool key "$key"
    wait "$viewer" || status=$?
    printf ' %d' $((($(date +%s%N) - start) / 1000000))
    [ "$status" -eq 0 ] || printf ' (status %d)' "$status"
    viewer=
}

for server in "${servers[@]}"; do
    $server
    for program in "${programs[@]}"; do
        command=("$program")
        [[ $program != *.exe ]] || command=(wine "$program")
        printf '%s, %s:' "${command[*]}" \
            "$([ "$server" = startXvfb ] && echo 'bare X server' || echo openbox)"
        for key in q Escape; do
            printf ' %s' "$key"
            for ((try = 1; try <= tries; try++)); do
                quitAfter "$key" "${command[@]}"
            done
            printf ' ms;'
        done
        echo
    done
    endWine # Wine's processes for this X server go with it
done
! $underWine || echo "($(wine --version))"
