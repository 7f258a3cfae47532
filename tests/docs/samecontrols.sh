#!/bin/sh
# Fails when the README's table of controls and the manual page's CONTROLS
# section say different things, and prints the difference.
#   samecontrols.sh README.md scooter-viewer.1
set -eu
readme=$1
manual=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# README: the rows of the table under "## Controls", less its header.
awk '/^## / { inside = ($0 == "## Controls") }
     inside && /^\| / && !/^\| input / && !/^\|--/' "$readme" |
    sed -e 's/^| *//' -e 's/ *|$//' -e 's/ *| */\t/' -e 's/`//g' >"$work/readme"

# Manual page: each .TP item of CONTROLS, its tag line and the line after it,
# without the roff markup (.BR joins its words: q " or Esc" is "q or Esc").
awk '/^\.SH / { inside = ($2 == "CONTROLS"); next }
     inside && /^\.TP/ { getline tag; getline text; print tag "\t" text }' "$manual" |
    sed -e 's/^\.BR* //' -e 's/ "\([^"]*\)"/\1/g' -e 's/\\(de/°/g' -e 's/\\-/-/g' >"$work/manual"

if [ "$(wc -l <"$work/readme")" -lt 5 ]; then
    echo "no table of controls found in $readme" >&2
    exit 1
fi
if ! diff -u --label README --label manual "$work/readme" "$work/manual"; then
    echo "The README's controls and the manual page's differ." >&2
    exit 1
fi
