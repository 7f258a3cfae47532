#!/usr/bin/env bash
# Measures how many frames a second the viewer draws, as the README states it
# for slow machines: Mesa's heads-up display (GALLIUM_HUD) counts the frames
# and writes one figure a second, while the viewer runs on a private X server.
#   measure-frame-rate.sh [VIEWER [SECONDS]]
#     VIEWER   the viewer to run (by default this tree's build/default one,
#              built if missing)
#     SECONDS  how many seconds to count (default 10), after the first two,
#              the start, which are left out
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
viewer=${1:-}
seconds=${2:-10}
if [ -z "$viewer" ]; then
    scripts/install-packages.sh tests
    configureAndBuild default scooter-viewer >/dev/null
    viewer=build/default/viewer/scooter-viewer
fi
work=$(mktemp -d)
viewerPid=
cleanUp() {
    [ -z "$viewerPid" ] || kill "$viewerPid" 2>/dev/null || true
    stopXvfb
    rm -rf "$work"
}
trap cleanUp EXIT
startXvfb
GALLIUM_HUD=fps GALLIUM_HUD_PERIOD=1 GALLIUM_HUD_DUMP_DIR=$work \
    "$viewer" >/dev/null 2>"$work/viewer.err" &
viewerPid=$!
figures() { [ -f "$work/fps" ] && wc -l <"$work/fps" || echo 0; }
deadline=$((SECONDS + seconds + 120)) # a slow machine takes a while to start it
until [ "$(figures)" -ge $((seconds + 2)) ]; do
    if ! kill -0 "$viewerPid" 2>/dev/null; then
        echo "$0: the viewer ended:" >&2
        cat "$work/viewer.err" >&2
        exit 1
    fi
    if [ $SECONDS -ge $deadline ]; then
        echo "$0: Mesa wrote $(figures) frame counts in $((seconds + 120)) s" \
            "(is the viewer drawing with Mesa's llvmpipe?)" >&2
        exit 1
    fi
    sleep 0.5
done
tail -n +3 "$work/fps" | head -n "$seconds" | sort -n | awk -v viewer="$viewer" '
    { figure[NR] = $1 }
    END {
        printf "%s: %.0f to %.0f frames a second (median %.0f) over %d s\n",
            viewer, figure[1], figure[NR], figure[int((NR + 1) / 2)], NR
    }'
