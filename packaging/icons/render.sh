#!/bin/sh
# Renders the icon's PNG sizes from its SVG; the PNGs are committed.
#   packaging/icons/render.sh   (needs rsvg-convert, Debian's librsvg2-bin)
set -eu
cd "$(dirname "$0")"
for size in 48 128; do
    rsvg-convert --width $size --height $size scooter-viewer.svg -o scooter-viewer-$size.png
done
