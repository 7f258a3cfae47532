#!/bin/sh
# Runs the README's troubleshooting recipes as they are written, each on a
# private X server of its own (a free display, never the suite's one), and
# fails naming the entry and what differs: the messages and exit statuses it
# quotes (and the manual page's EXIT STATUS quotes), the servers it says to
# start and the display it points the viewer at, and what the keys do with
# Caps Lock on and while a key is held. Display numbers in the text stand for
# whichever free display the check takes.
#   recipes.sh VIEWER README.md scooter-viewer.1
set -eu
viewer=$1
readme=$2
manual=$3
. "$(dirname "$0")/xsupport.sh"
unset DISPLAY LIBGL_ALWAYS_INDIRECT

# The troubleshooting entries, one a line.
awk '/^## / { inside = ($0 == "## Troubleshooting"); next }
     inside && /^- / { if (entry) print entry; entry = substr($0, 3); next }
     inside && /^  / && entry { sub(/^ +/, ""); entry = entry " " $0; next }
     inside && entry { print entry; entry = "" }
     END { if (entry) print entry }' "$readme" >"$work/entries"

# The entry that contains TEXT.
entry() {
    grep -F -m 1 -e "$1" "$work/entries" ||
        fail "$readme: no troubleshooting entry says \"$1\" any more; this check reads it"
}
# The code spans of TEXT that match PATTERN, one a line.
spans() { # TEXT PATTERN
    echo "$1" | grep -o '`[^`]*`' | tr -d '`' | grep -e "$2" || true
}
# What SED-EXPRESSION takes out of TEXT, failing with WHAT if nothing.
take() { # TEXT SED-EXPRESSION WHAT
    taken=$(echo "$1" | sed -n "$2p" | head -n 1)
    [ -n "$taken" ] || fail "$readme: cannot find $3 in: $1"
    echo "$taken"
}
# Fails unless the viewer's first line on standard error is EXPECTED and it
# ended with STATUS.
expectFailure() { # WHERE EXPECTED STATUS
    waitForEnd "its start, where $1 quotes \"$2\" and status $3"
    got=$(head -n 1 "$work/err")
    [ "$got" = "$2" ] || fail "$1 quotes \"$2\"; the viewer wrote \"$got\""
    [ "$status" = "$3" ] || fail "$1 gives status $3; the viewer ended with $status ($got)"
}
# Fails unless the viewer shows its window on display D and then ends with
# status 0 on q.
expectWindowAndQuit() { # WHERE D
    waitForWindow "$2" "$viewerPid" "$work/err" ""
    DISPLAY=$2 xdo mousemove --window "$window" 200 200 key q
    waitForEnd "q ($1)"
    [ "$status" -eq 0 ] || fail "$1: the viewer ended with $status on q: $(cat "$work/err")"
}
# No display: the messages of the README's entry and of the manual page's
# EXIT STATUS, for DISPLAY unset and for a display that does not exist.
noDisplay=$(entry "failed to open display ''")
noDisplayStatus=$(take "$noDisplay" 's/.*exit status \([0-9][0-9]*\).*/\1/' "the exit status")
# Each message with the case it is given for: DISPLAY unset, or naming a
# display that does not exist.
unsetMessage=$(take "$noDisplay" \
    's/^\*\*`\([^`]*\)`\*\* and exit status [0-9]*: DISPLAY is unset\..*/\1/' \
    "the message for DISPLAY unset")
namedMessage=$(take "$noDisplay" \
    's/.*does not exist, the message quotes its name, as in `\([^`]*\)`.*/\1/' \
    "the message for a display that does not exist")
{
    printf '%s\tunset\t%s\n%s\tnamed\t%s\n' "$readme" "$unsetMessage" "$readme" "$namedMessage"
    awk '/^\.SH / { inside = ($0 == ".SH \"EXIT STATUS\"" || $0 == ".SH EXIT STATUS"); next }
         inside && /DISPLAY unset/ { which = "unset" }
         inside && /display that does not exist/ { which = "named" }
         inside && /^\.EX/ { example = 1; next }
         inside && /^\.EE/ { example = 0; next }
         inside && example && /failed to open display/ { print which "\t" $0 }' "$manual" |
        sed -e 's/\\(aq/'"'"'/g' -e "s|^|$manual (EXIT STATUS)	|"
} >"$work/messages"
for case in unset named; do
    grep -q "^$manual (EXIT STATUS)	$case	" "$work/messages" ||
        fail "$manual: EXIT STATUS quotes no \"failed to open display\" for DISPLAY $case"
done
while IFS='	' read -r where case message; do
    if [ "$case" = unset ]; then
        startViewer
        expectFailure "$where, for DISPLAY unset," "$message" "$noDisplayStatus"
    else
        # The name quoted, or the next free display if this machine has it.
        name=$(echo "$message" | sed "s/.*'\(.*\)'$/\1/")
        absent=$(absentDisplay "${name:-:439}")
        [ -z "$name" ] || message=$(echo "$message" | sed "s/'$name'$/'$absent'/")
        DISPLAY=$absent startViewer
        expectFailure "$where, for DISPLAY=$absent (a display that does not exist)," \
            "$message" "$noDisplayStatus"
    fi
done <"$work/messages"
echo "the no-display messages are the viewer's, with status $noDisplayStatus"

# ... and its recipe: start Xvfb on a display and run the viewer there.
server=$(spans "$noDisplay" '^Xvfb ')
run=$(spans "$noDisplay" '^DISPLAY=')
[ -n "$server" ] && [ -n "$run" ] || fail "$readme: the no-display entry has no Xvfb and DISPLAY= recipe"
serverDisplay=$(echo "$server" | cut -d ' ' -f 2)
runDisplay=$(echo "$run" | sed 's/^DISPLAY=\([^ ]*\) .*/\1/')
[ "$serverDisplay" = "$runDisplay" ] || fail "$readme: the no-display recipe starts \"$server\"" \
    "but runs the viewer with DISPLAY=$runDisplay"
[ "${run#* }" = scooter-viewer ] || fail "$readme: the recipe runs \"${run#* }\", not scooter-viewer"
# shellcheck disable=SC2046 # the recipe's words, less the display and the &
startServer $(echo "$server" | cut -d ' ' -f 3- | sed 's/ *&$//; s/^&$//')
DISPLAY=$display startViewer
expectWindowAndQuit "$readme: the recipe \"$server\" then \"$run\"" "$display"
echo "the no-display recipe, \"$server\" then \"$run\", opens the viewer"

# A remote display: over TCP it works; with LIBGL_ALWAYS_INDIRECT set it fails
# as quoted, unless the server allows indirect GLX.
remote=$(entry "A remote display.")
host=$(take "$remote" 's/.*`DISPLAY=\([^`:]*\):[0-9]*`.*/\1/' "DISPLAY=HOST:N")
listen=$(take "$remote" 's/.*an Xvfb started with `\([^`]*\)`.*/\1/' "the Xvfb started for it")
variable=$(take "$remote" 's/.*Leave `\([A-Z_]*\)` unset: with it set to \([^,]*\),.*/\1=\2/' \
    "the variable and its value")
message=$(spans "$remote" '^freeglut')
xErrors=$(spans "$remote" '^\(Bad\|X_\)')
remoteStatus=$(take "$remote" 's/.* and status \([0-9][0-9]*\)\..*/\1/' "the exit status")
[ -n "$message" ] && [ -n "$xErrors" ] || fail "$readme: the remote entry quotes no message"
# shellcheck disable=SC2086 # the options' words
startServer $listen
tcp=localhost$display
[ "$host" = host ] || fail "$readme: the remote entry's host is \"$host\", not a placeholder"
DISPLAY=$tcp startViewer
expectWindowAndQuit "$readme: DISPLAY=host:N on an Xvfb started with $listen" "$display"
DISPLAY=$tcp startCommand env "$variable" "$viewer"
expectFailure "$readme, with $variable against an Xvfb started with $listen," "$message" "$remoteStatus"
for xError in $xErrors; do
    grep -q -w -e "$xError" "$work/err" || fail "$readme: the remote entry quotes $xError;" \
        "the viewer wrote: $(cat "$work/err")"
done
echo "the remote display works over TCP, and $variable fails as quoted"

# No GLX: the message names the display, whose server the entry starts.
noGlx=$(entry "OpenGL GLX extension not supported")
message=$(spans "$noGlx" 'GLX extension not supported' | head -n 1)
server=$(spans "$noGlx" '^Xvfb ')
glxStatus=$(take "$noGlx" 's/.*and status \([0-9][0-9]*\):.*/\1/' "the exit status")
name=$(echo "$message" | sed "s/.*'\(.*\)'$/\1/")
serverDisplay=$(echo "$server" | cut -d ' ' -f 2)
[ "$name" = "$serverDisplay" ] || fail "$readme: the no-GLX entry quotes display '$name'" \
    "but starts \"$server\""
# shellcheck disable=SC2046
startServer $(echo "$server" | cut -d ' ' -f 3-)
DISPLAY=$display startViewer
expectFailure "$readme, on \"$server\"," "$(echo "$message" | sed "s/'$name'$/'$display'/")" "$glxStatus"
echo "\"$server\" gives the no-GLX message, with status $glxStatus"

# Caps Lock: the letter keys give upper case and do nothing (a drag after q
# is still traced), Esc still quits; with Caps Lock off again q quits.
capsLock=$(entry "Caps Lock is on")
letter=$(take "$capsLock" 's/.*(`[A-Z]` is not `\([a-z]\)`).*/\1/' "the letter it names")
# Whether the letter works is seen by whether it quits: the controls' quit row.
quitKeys=$(sed -n 's/^| \(.*\) | quits.*/\1/p' "$readme" | tr -d '`')
case " $quitKeys " in
*" $letter "*) ;;
*) fail "$readme: the Caps Lock entry names $letter, but the key that quits is $quitKeys" ;;
esac
for ending in Escape "Caps_Lock $letter"; do
    startServer # with Caps Lock off
    DISPLAY=$display startViewer
    waitForWindow "$display" "$viewerPid" "$work/err" ""
    DISPLAY=$display xdo mousemove --window "$window" 200 200 key Caps_Lock "$letter" \
        mousedown 1 mousemove_relative 1 0 mouseup 1
    # shellcheck disable=SC2086 # the keys, one word each
    DISPLAY=$display xdo key $ending
    waitForEnd "Caps Lock on, $letter, a drag and then $ending"
    [ "$status" -eq 0 ] || fail "$readme: with Caps Lock on, $ending after $letter ended the" \
        "viewer with $status: $(cat "$work/err")"
    [ "$(wc -l <"$work/out")" -eq 1 ] || fail "$readme: with Caps Lock on, $letter quit the" \
        "viewer: the drag after it was not traced (output: \"$(cat "$work/out")\")"
done
echo "with Caps Lock on, $letter does nothing and Esc quits; with it off, $letter quits"

# A held key repeats: count the presses the viewer's window gets while one is
# held as long as the entry says.
repeat=$(entry "while its key is held")
presses=$(take "$repeat" 's/.*(\([0-9][0-9]*\) presses in \([0-9.]*\) s on Xvfb).*/\1/' "the presses")
seconds=$(take "$repeat" 's/.*([0-9]* presses in \([0-9.]*\) s on Xvfb).*/\1/' "the time")
DISPLAY=$display startViewer
waitForWindow "$display" "$viewerPid" "$work/err" ""
DISPLAY=$display xev -id "$window" -event keyboard >"$work/xev" &
xev=$!
started $xev
sleep 0.5 # for xev to select the window's key events
DISPLAY=$display xdo mousemove --window "$window" 200 200 keydown a sleep "$seconds" keyup a
sleep 0.5
kill $xev
counted=$(grep -c '^KeyPress' "$work/xev" || true)
DISPLAY=$display xdo key q
waitForEnd
[ "$counted" -gt 1 ] || fail "$readme: a key held for $seconds s gave $counted press(es), no repeat"
echo "a key held for $seconds s gave $counted presses (the README says $presses)"
