#!/bin/sh
# Fails when the README's controls and the manual page's CONTROLS section say
# different things, and prints the difference: the table of controls item by
# item, and the sentences the manual page puts before its items, which the
# README's paragraph under its table must begin with.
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

# The README's paragraph under the table, and the manual page's text before
# its first item, each as one line without markup.
awk '/^## / { inside = ($0 == "## Controls"); next }
     inside && /^\|/ { table = 1; next }
     inside && table && /^$/ { if (text) exit; next }
     inside && table { text = text (text ? " " : "") $0 }
     END { print text }' "$readme" | sed 's/`//g' >"$work/readme.text"
awk '/^\.SH / { inside = ($2 == "CONTROLS"); next }
     inside && /^\.TP/ { exit }
     inside { text = text (text ? " " : "") $0 }
     END { print text }' "$manual" | sed -e 's/\\(aq/'"'"'/g' >"$work/manual.text"
case "$(cat "$work/readme.text")" in
"$(cat "$work/manual.text")"*) ;;
*)
    echo "The README's paragraph under its controls does not begin with the manual page's:" >&2
    echo "  README: $(cat "$work/readme.text")" >&2
    echo "  manual: $(cat "$work/manual.text")" >&2
    exit 1
    ;;
esac

if [ "$(wc -l <"$work/readme")" -lt 5 ]; then
    echo "no table of controls found in $readme" >&2
    exit 1
fi
if ! diff -u --label README --label manual "$work/readme" "$work/manual"; then
    echo "The README's controls and the manual page's differ." >&2
    exit 1
fi

