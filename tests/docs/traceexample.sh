#!/bin/sh
# Fails unless the trace lines that the README's Output section and the
# manual page's OUTPUT section show are what the viewer writes for the drag
# their text describes ("one pixel to the right, then one pixel up"): each
# document's example is read from where it stands, that drag is made on the
# real viewer with real X input (XTest, through DRAG, the tests' desktop-drag,
# which places the window as the tests place theirs, wherever the desktop
# puts it), and the viewer's whole standard output is compared with the
# example. The Windows README's one trace line must be a line of the
# README's example.
#   traceexample.sh VIEWER DISPLAY-FILE README.md scooter-viewer.1 README.txt DRAG
set -eu
viewer=$1
displayFile=$2
readme=$3
manual=$4
windowsReadme=$5
drag=$6
. "$(dirname "$0")/xsupport.sh"

# README: the code block under "## Output", and the sentence "That is ..."
# after it.
awk '/^## / { inside = ($0 == "## Output"); next }
     inside && /^    / { print substr($0, 5) }' "$readme" >"$work/readme.example"
awk '/^## / { inside = ($0 == "## Output"); next }
     inside && !/^    / { text = text " " $0 }
     END { print text }' "$readme" |
    sed -n 's/.* That is \([^.]*\)\..*/\1/p' >"$work/readme.steps"

# Manual page: the lines between .EX and .EE in OUTPUT, and the sentence that
# ends in "reads:" before them.
awk '/^\.SH / { inside = ($2 == "OUTPUT"); next }
     inside && /^\.EX/ { example = 1; next }
     inside && /^\.EE/ { example = 0; next }
     inside && example' "$manual" >"$work/manual.example"
awk '/^\.SH / { inside = ($2 == "OUTPUT"); next }
     inside && !/^\./ { text = text " " $0 }
     END { print text }' "$manual" |
    sed -n 's/.*\. \([^.]*\), reads:.*/\1/p' >"$work/manual.steps"

# The Windows README: the trace line it gives "such as".
traceLine=$(sed -n 's/.*such as "\(Dragging the line: [^"]*\)".*/\1/p' "$windowsReadme")
if [ -z "$traceLine" ] || ! grep -q -x -F -e "$traceLine" "$work/readme.example"; then
    fail "$windowsReadme: its trace line \"$traceLine\" is none of the README's example:" \
        "$(cat "$work/readme.example")"
fi

# The steps a description names, one "dx dy" in X's pixels (y down) a line.
steps() { # DESCRIPTION WHOSE
    echo "$1" | tr 'A-Z' 'a-z' | sed 's/, then /\n/g' | while read -r count unit rest; do
        case $count in
        one) count=1 ;;
        two) count=2 ;;
        three) count=3 ;;
        [0-9]*) ;;
        *) fail "$2: cannot read the drag \"$count $unit $rest\" in \"$1\"" ;;
        esac
        case "$unit $rest" in
        "pixel to the right" | "pixels to the right") echo "$count 0" ;;
        "pixel to the left" | "pixels to the left") echo "-$count 0" ;;
        "pixel up" | "pixels up") echo "0 -$count" ;;
        "pixel down" | "pixels down") echo "0 $count" ;;
        *) fail "$2: cannot read the drag \"$count $unit $rest\" in \"$1\"" ;;
        esac
    done
}

export DISPLAY="$(cat "$displayFile")"
for document in readme manual; do
    name=$readme
    [ $document = readme ] || name=$manual
    description=$(cat "$work/$document.steps")
    [ -n "$description" ] || fail "$name: no sentence saying which drag its trace example shows"
    [ -s "$work/$document.example" ] || fail "$name: no trace example"
    steps "$description" "$name" >"$work/$document.moves"

    before=$(viewerWindows "$DISPLAY")
    startViewer
    waitForWindow "$DISPLAY" "$viewerPid" "$work/err" "$before"
    # The suite's tests that take no screen lock open windows of their own
    # near the screen's corner, where the viewer opens: the drag is made
    # where the program tests make theirs, away from them.
    "$drag" drag "$window" 500 300 200 200 <"$work/$document.moves" ||
        fail "the drag of $description could not be made on the viewer's window"
    xdo key q
    waitForEnd
    [ "$status" -eq 0 ] || fail "the viewer ended with status $status after q: $(cat "$work/err")"
    if ! diff -u --label "$name: its example of $description" --label "the viewer's output" \
        "$work/$document.example" "$work/out" >&2; then
        fail "$name: its trace example is not what the viewer writes for $description."
    fi
    echo "$name: the example of $description is what the viewer wrote"
done
