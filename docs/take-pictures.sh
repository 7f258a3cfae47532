#!/usr/bin/env bash
# Makes the README's pictures anew on a private X server, from known frames
# of the viewer's own drawing (see takepictures.cpp):
#   docs/scooter-viewer.png        the opening view: the first frame
#   docs/scooter-wireframe.png     the first frame after l
#   docs/scooter-animation.gif     one full steering swing, every eighth frame
# The same machine makes the same files every time. Rerun it after a change
# to what the viewer shows.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
scripts/install-packages.sh pictures
configureAndBuild viewer take-pictures

work=$(mktemp -d)
trap 'stopXvfb; rm -rf "$work"' EXIT
startXvfb
build/viewer/docs/take-pictures "$work"

# No time stamps or other metadata in the files, so that they stay the same.
convert "$work/opening.ppm" -strip docs/scooter-viewer.png
convert "$work/wireframe.ppm" -strip docs/scooter-wireframe.png
convert -delay 6 -loop 0 "$work"/swing-*.ppm -layers Optimize -strip docs/scooter-animation.gif
ls -l docs/scooter-viewer.png docs/scooter-wireframe.png docs/scooter-animation.gif
