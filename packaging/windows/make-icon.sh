#!/bin/sh
# Makes the Windows icon, scooter-viewer.ico, from the SVG icon: 16 to 256
# pixels, the 256 one kept as PNG, as Windows does; the .ico is committed.
#   packaging/windows/make-icon.sh   (needs rsvg-convert and icotool, Debian's
#                                     librsvg2-bin and icoutils)
set -eu
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 24 32 48 64 128 256; do
    rsvg-convert --width $size --height $size ../icons/scooter-viewer.svg -o "$work/$size.png"
done
icotool --create --output scooter-viewer.ico "$work"/16.png "$work"/24.png "$work"/32.png \
    "$work"/48.png "$work"/64.png "$work"/128.png --raw="$work"/256.png
