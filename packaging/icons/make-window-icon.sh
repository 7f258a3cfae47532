#!/bin/sh
# Makes the icon the viewer gives its X window (_NET_WM_ICON),
# framework/windowicon.cpp, from the Windows icon's images, so that both show
# the same pixels; the file is committed.
#   packaging/icons/make-window-icon.sh   (needs icotool and pngtopam, Debian's
#                                          icoutils and netpbm)
set -eu
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
output=framework/windowicon.cpp
{
    echo '// The icon the viewer gives its window on X (_NET_WM_ICON): the images of'
    echo '// packaging/windows/scooter-viewer.ico from 16 to 64 pixels, each its width,'
    echo '// its height and its pixels as ARGB, rows from the top. Made by'
    echo '// packaging/icons/make-window-icon.sh from the .ico; not edited by hand.'
    echo
    echo '#include "windowicon.h"'
    echo
    echo '// clang-format off'
    echo 'const unsigned long windowIcon[] = {'
    for size in 16 24 32 48 64; do
        icotool --extract --width=$size --height=$size --bit-depth=32 \
            --output="$work/$size.png" packaging/windows/scooter-viewer.ico
        pngtopam -alphapam "$work/$size.png" >"$work/$size.pam"
        echo "$size, $size,"
        # The pixels, RGBA bytes, end the file.
        tail -c $((size * size * 4)) "$work/$size.pam" | od -An -v -tu1 -w4 |
            awk '{ printf "0x%02x%02x%02x%02x,%s", $4, $1, $2, $3, (NR % 8 == 0) ? "\n" : " " }'
    done
    echo '};'
    echo '// clang-format on'
    echo 'const unsigned long windowIconLength = sizeof windowIcon / sizeof windowIcon[0];'
} >"$output.new"
mv "$output.new" "$output"
echo "wrote $output"
