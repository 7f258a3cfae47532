#!/bin/sh
# Fails unless what the README and the manual page say of arguments holds on
# the real viewer: the argument they name ("--help") and any other, the
# toolkit's own options among them, are ignored: the 400 x 400 window opens
# on DISPLAY, nothing is written, and q ends it with status 0. Runs on a
# private X server of its own.
#   arguments.sh VIEWER README.md scooter-viewer.1
set -eu
viewer=$1
readme=$2
manual=$3
. "$(dirname "$0")/xsupport.sh"

# README: the code spans before "or any other argument is ignored".
readmeArgument=$(awk '{ text = text " " $0 } END { print text }' "$readme" |
    sed -n 's/.*`\([^`]*\)` or any other argument is ignored and the window opens.*/\1/p')
# Manual page: the .B line before "or any other argument is ignored".
manualArgument=$(awk '/^or any other argument is ignored and the window opens/ { print previous }
    { previous = $0 }' "$manual" | sed -e 's/^\.B //' -e 's/\\-/-/g')
[ -n "$readmeArgument" ] || fail "$readme: no \"... or any other argument is ignored and the window opens\""
[ -n "$manualArgument" ] || fail "$manual: no \"... or any other argument is ignored and the window opens\""

startServer
export DISPLAY=$display
# The toolkit's own options would move, shrink or iconify the window, or
# send it to a display that does not exist, if the viewer handed them on.
for arguments in "$readmeArgument" "$manualArgument" \
    "-display $(absentDisplay :300) -geometry 10x10+5+5 -iconic -gldebug notes.txt"; do
    # shellcheck disable=SC2086 # the arguments' words
    startViewer $arguments
    waitForWindow "$DISPLAY" "$viewerPid" "$work/err" ""
    size=$(xwininfo -id "$window" | sed -n 's/^  Width: \(.*\)/\1/p; s/^  Height: \(.*\)/\1/p' |
        paste -s -d x)
    [ "$size" = 400x400 ] || fail "with the arguments \"$arguments\" the window is $size, not 400x400"
    xdo mousemove --window "$window" 200 200 key q
    waitForEnd
    [ "$status" -eq 0 ] || fail "with the arguments \"$arguments\", q ended the viewer with $status"
    [ ! -s "$work/out" ] && [ ! -s "$work/err" ] || fail "with the arguments \"$arguments\"" \
        "the viewer wrote: $(cat "$work/out" "$work/err")"
    echo "the arguments \"$arguments\" are ignored: the window opens, 400x400"
done
