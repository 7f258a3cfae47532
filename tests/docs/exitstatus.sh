#!/bin/sh
# Fails unless the manual page's EXIT STATUS holds for the real viewer, each
# case on a private X server of its own: the status and Xlib's message when
# the X server ends and when another client breaks the connection (the tool
# it names, xkill), the status and X error when another client destroys the
# window (or, where the page says it can, a viewer running on without it),
# and the statuses it gives after signals.
#   exitstatus.sh VIEWER scooter-viewer.1
set -eu
viewer=$1
manual=$2
. "$(dirname "$0")/xsupport.sh"

# EXIT STATUS as items: each .TP's tag, a tab, and its text on one line,
# without the font requests.
awk '/^\.SH / { inside = ($0 == ".SH \"EXIT STATUS\"" || $0 == ".SH EXIT STATUS"); next }
     inside && /^\.TP/ { if (tag) print tag "\t" text; getline tag; text = ""; next }
     inside { text = text " " $0 }
     END { if (tag) print tag "\t" text }' "$manual" |
    sed -e 's/^\.B //' -e 's/\\fI//g; s/\\fP//g; s/\\(lq/«/g; s/\\(rq/»/g; s/\\(aq/'"'"'/g' \
        -e 's/ \.[A-Z][A-Z]* / /g' -e 's/ \.[A-Z][A-Z]*$//' >"$work/items"
item() { # TEXT: the item whose text contains it
    grep -F -e "$1" "$work/items" || fail "$manual: no EXIT STATUS item says \"$1\"; this check reads it"
}
take() { # TEXT SED-EXPRESSION WHAT
    taken=$(echo "$1" | sed -n "$2p" | head -n 1)
    [ -n "$taken" ] || fail "$manual: cannot find $3 in EXIT STATUS: $1"
    echo "$taken"
}

goneItem=$(item "went away")
goneStatus=${goneItem%%	*}
# Xlib's messages: one quoted whole with the display ":0", the other by its
# start, after which the display's name comes; either may come.
echo "$goneItem" | grep -o '«[^»]*»' | tr -d '«»' | grep -e '^X connection to :0 ' -e '^XIO:' \
    >"$work/brokenMessages" || true
[ -s "$work/brokenMessages" ] || fail "$manual: EXIT STATUS quotes no Xlib message for a lost server"
tool=$(take "$goneItem" 's/.*(such as \([a-z]*\) ),.*/\1/' "the client that breaks the connection")
xError=$(take "$goneItem" 's/.*an X error such as \([A-Za-z]*\) \..*/\1/' "the X error")
signalItem=$(item "killed by signal")
signals=$(echo "$signalItem" | grep -o '[0-9][0-9]* after SIG[A-Z]*' | sed 's/ after SIG/ /')
[ -n "$signals" ] || fail "$manual: the signal item gives no \"STATUS after SIGNAL\""
[ "${signalItem%%	*}" = "128+n" ] || fail "$manual: the signal item is \"${signalItem%%	*}\", not 128+n"

# Runs the viewer on a new private server and waits for its window.
startOnServer() {
    startServer
    DISPLAY=$display startViewer
    waitForWindow "$display" "$viewerPid" "$work/err" ""
}
expectEnd() { # WHAT STATUS [TEXT-IN-ERRORS]
    waitForEnd
    [ "$status" = "$2" ] || fail "$manual gives $2 when $1; the viewer ended with $status:" \
        "$(cat "$work/err")"
    [ -z "${3:-}" ] || grep -q -F -e "$3" "$work/err" || fail "$manual quotes \"$3\" when $1;" \
        "the viewer wrote: $(cat "$work/err")"
    echo "when $1: status $status${3:+, \"$3\"}"
}
# The same, where the errors must hold one of the messages quoted for a lost
# server, spaces squeezed, with the display's name.
expectLost() { # WHAT STATUS
    waitForEnd
    [ "$status" = "$2" ] || fail "$manual gives $2 when $1; the viewer ended with $status:" \
        "$(cat "$work/err")"
    tr -s ' ' <"$work/err" >"$work/err.squeezed"
    while read -r message; do
        case $message in
        *:0*) line=$(grep -F -e "$(echo "$message" | sed "s/:0 /$display /")" "$work/err.squeezed" ||
            true) ;;
        *) line=$(grep -F -e "$message" "$work/err.squeezed" | grep -F -e "\"$display\"" || true) ;;
        esac
        if [ -n "$line" ]; then
            echo "when $1: status $status, \"$(echo "$line" | head -n 1)\""
            return 0
        fi
    done <"$work/brokenMessages"
    fail "$manual quotes, when $1, one of: $(cat "$work/brokenMessages");" \
        "the viewer wrote: $(cat "$work/err")"
}

startOnServer
kill "$serverPid"
# Until it has gone, its display's files are still its to remove: a new
# server on the same display would lose them.
wait "$serverPid" || true
expectLost "the X server ends" "$goneStatus"

startOnServer
DISPLAY=$display "$tool" -id "$window" >/dev/null
expectLost "$tool breaks the connection" "$goneStatus"

# A destroyed window: the X error, or, as the page allows when it says so, a
# viewer that runs on with no window.
runsOn=$(echo "$goneItem" | grep -c 'left it running on with no window and nothing written' || true)
startOnServer
DISPLAY=$display xdo windowclose "$window" # XDestroyWindow
waited=0
while alive "$viewerPid" && [ $waited -lt $((waitSteps / 6)) ]; do
    sleep 0.05
    waited=$((waited + 1))
done
if alive "$viewerPid" && [ "$runsOn" -eq 1 ]; then
    ! DISPLAY=$display xwininfo -id "$window" >/dev/null 2>&1 ||
        fail "another client's XDestroyWindow left the viewer's window $window in place"
    [ ! -s "$work/err" ] || fail "the viewer runs on with no window, but wrote: $(cat "$work/err")"
    echo "when another client destroys the window: the viewer ran on with no window, as $manual allows"
else
    expectEnd "another client destroys the window" "$goneStatus" "$xError"
fi

echo "$signals" >"$work/signals"
while read -r expected name; do
    startServer
    # A shell starts background commands with SIGINT ignored; a terminal's
    # viewer has it as the default.
    DISPLAY=$display startCommand env --default-signal="$name" "$viewer"
    waitForWindow "$display" "$viewerPid" "$work/err" ""
    kill -s "$name" "$viewerPid"
    expectEnd "killed by SIG$name" "$expected"
done <"$work/signals"
