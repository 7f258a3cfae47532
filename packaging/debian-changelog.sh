#!/bin/sh
# Writes CHANGELOG.md (Keep a Changelog) as the Debian changelog of a native
# package, compressed reproducibly: one entry per released version, its items
# listed under the kind of change they are. An entry is stamped at noon (UTC)
# of its date, and one of the same date as the entry above it a minute before
# that one, as Debian wants each entry newer than the one below it.
#   debian-changelog.sh CHANGELOG.md PACKAGE "MAINTAINER" OUTPUT.gz
set -eu
changelog=$1
package=$2
maintainer=$3
output=$4

awk -v package="$package" -v maintainer="$maintainer" '
function wrap(text, first, rest,    words, n, i, line) {
    n = split(text, words, " ")
    line = first
    for (i = 1; i <= n; i++) {
        if (line != first && line != rest && length(line) + 1 + length(words[i]) > 78) {
            print line
            line = rest
        }
        line = line ((line == first || line == rest) ? "" : " ") words[i]
    }
    print line
}
function flushItem() {
    if (item != "") {
        wrap(item, "    - ", "      ")
        item = ""
    }
}
function closeEntry() {
    flushItem()
    if (version != "") {
        sameDay = (date == lastDate) ? sameDay + 1 : 0
        lastDate = date
        cmd = "date -u -R -d \"" date " 12:00 UTC " sameDay " minutes ago\""
        cmd | getline stamp
        close(cmd)
        print ""
        print " -- " maintainer "  " stamp
    }
}
/^## \[[0-9]/ {
    closeEntry()
    if (version != "") print ""
    version = $2
    gsub(/[][]/, "", version)
    date = $4
    print package " (" version ") unstable; urgency=medium"
    next
}
version == "" { next }
/^### / { flushItem(); print ""; print "  * " substr($0, 5) ":"; next }
/^- / { flushItem(); item = substr($0, 3); next }
/^  [^ ]/ && item != "" { sub(/^ +/, ""); item = item " " $0; next }
END { closeEntry() }
' "$changelog" | gzip -n -9 >"$output"
