#!/usr/bin/env bash
# Measures how many frames a second the viewer draws, as the README states it
# for slow machines: Mesa's heads-up display (GALLIUM_HUD) counts the frames
# and writes one figure a second, while the viewer runs on a private X server.
#   measure-frame-rate.sh [VIEWER [SECONDS]]
#     VIEWER   the viewer to run (by default this tree's build/default one,
#              built if missing)
#     SECONDS  how long to count (default 10; the first second, the start,
#              is left out)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
viewer=${1:-}
seconds=${2:-10}
if [ -z "$viewer" ]; then
    configureAndBuild default scooter-viewer >/dev/null
    viewer=build/default/viewer/scooter-viewer
fi
work=$(mktemp -d)
cleanUp() {
    stopXvfb
    rm -rf "$work"
}
trap cleanUp EXIT
startXvfb
GALLIUM_HUD=fps GALLIUM_HUD_PERIOD=1 GALLIUM_HUD_DUMP_DIR=$work \
    timeout "$((seconds + 1))" "$viewer" >/dev/null 2>"$work/viewer.err" || [ $? -eq 124 ] || {
    cat "$work/viewer.err" >&2
    exit 1
}
[ -s "$work/fps" ] || {
    echo "$0: Mesa wrote no frame counts (is the viewer drawing with Mesa's llvmpipe?)" >&2
    exit 1
}
tail -n +2 "$work/fps" | sort -n | awk -v viewer="$viewer" '
    { figure[NR] = $1 }
    END {
        if (NR == 0) { print "fewer than two seconds counted" > "/dev/stderr"; exit 1 }
        printf "%s: %.0f to %.0f frames a second (median %.0f) over %d s\n",
            viewer, figure[1], figure[NR], figure[int((NR + 1) / 2)], NR
    }'
