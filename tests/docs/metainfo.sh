#!/bin/sh
# Fails unless what the AppStream metainfo, as this build makes it, says
# agrees with the package: with the build installed into a scratch folder as
# a package would install it, its ID with the installed metainfo file's name,
# its launchable with the installed desktop entry (whose name, comment and
# command must be the metainfo's name, summary and binary), its binary with
# the installed program, its licences and developer with LICENSE, its first
# paragraph with the Debian package's description, its releases with
# CHANGELOG.md's, and the input devices it recommends with its controls.
#   metainfo.sh SOURCE-FOLDER BUILD-FOLDER
set -eu
source=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
differ() { # WHAT METAINFO-SAYS PACKAGE-SAYS WHERE
    if [ -z "$2" ] || [ "$2" != "$3" ]; then
        echo "the metainfo's $1 is \"$2\"; $4 says \"$3\"" >&2
        failed=1
    fi
}

set -- "$build"/packaging/*.metainfo.xml
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "$build/packaging/ holds no single metainfo file" >&2
    exit 1
fi
metainfo=$1
# The text of the first element TAG (one line), entities decoded.
element() {
    sed -n "s|.*<$1\( [^>]*\)\{0,1\}>\([^<]*\)</$1>.*|\2|p" "$metainfo" | head -n 1 |
        sed 's/&lt;/</g; s/&gt;/>/g; s/&amp;/\&/g'
}
attribute() { # TAG ATTRIBUTE
    sed -n "s|.*<$1 [^>]*$2=\"\([^\"]*\)\".*|\1|p" "$metainfo" | head -n 1
}

# Recommended input: a pointer for the drag items of its list of controls
# (made from cmake/UserFacts.cmake), a keyboard for the keys.
sed -n 's|^ *<li>\(.*\)</li> *$|\1|p' "$metainfo" >"$work/controls"
recommended=$(sed -n 's|.*<control>\([^<]*\)</control>.*|\1|p' "$metainfo" | sort | paste -s -d ' ')
needed=$({
    grep -q 'mouse' "$work/controls" && echo pointing
    grep -q -v 'mouse\|^drag' "$work/controls" && echo keyboard
} | sort | paste -s -d ' ')
differ "recommended controls" "$recommended" "$needed" "its list of controls"

# The package as installed.
root=$work/root
cmake --install "$build" --prefix "$root" >"$work/install.log" ||
    { cat "$work/install.log" >&2; exit 1; }
id=$(element id)
installed=$root/share/metainfo/$id.metainfo.xml
if [ -f "$installed" ]; then
    cmp -s "$installed" "$metainfo" || { echo "$installed differs from $metainfo" >&2; failed=1; }
else
    echo "the metainfo's ID is $id, but the install has no $installed:" \
        "$(ls "$root/share/metainfo")" >&2
    failed=1
fi
launchable=$(element launchable)
desktop=$root/share/applications/$launchable
binary=$(element binary)
if [ -f "$desktop" ]; then
    entry() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
    differ name "$(element name)" "$(entry Name)" "$launchable (Name=)"
    differ summary "$(element summary)" "$(entry Comment)" "$launchable (Comment=)"
    differ binary "$binary" "$(entry Exec | cut -d ' ' -f 1)" "$launchable (Exec=)"
else
    echo "the metainfo's launchable is $launchable, but the install has no $desktop:" \
        "$(ls "$root/share/applications")" >&2
    failed=1
fi
if [ ! -x "$root/bin/$binary" ] || [ ! -f "$root/bin/$binary" ]; then
    echo "the metainfo provides the binary $binary; the install has no $root/bin/$binary" >&2
    failed=1
fi

# LICENSE: "X License", then "Copyright (c) YEAR HOLDER".
licence=$(sed -n '1s/ License$//p' "$source/LICENSE")
holder=$(sed -n 's/^Copyright (c) [0-9]* //p' "$source/LICENSE" | head -n 1)
differ project_license "$(element project_license)" "$licence" "LICENSE"
differ metadata_license "$(element metadata_license)" "$licence" "LICENSE, which covers it"
differ developer_name "$(element developer_name)" "$holder" "LICENSE's copyright line"

# The first paragraph starts the Debian package's description.
paragraph=$(awk '/<description>/ { inside = 1; next } inside && /<p>/ { p = 1 }
    p { text = text " " $0 } p && /<\/p>/ { exit } END { print text }' "$metainfo" |
    sed -e 's|</*p>||g' -e 's/  */ /g' -e 's/^ //' -e 's/ $//')
description=$(awk '/^set\(CPACK_PACKAGE_DESCRIPTION "/ { inside = 1 } inside { text = text " " $0 }
    inside && /"\)$/ { exit } END { print text }' "$source/packaging/CMakeLists.txt" |
    sed -e 's/.*CPACK_PACKAGE_DESCRIPTION "//' -e 's/")$//' -e 's/  */ /g' -e 's/^ //')
case "$description" in
"$paragraph"*) ;;
*)
    echo "the metainfo's first paragraph is not how the Debian package's description begins:" >&2
    echo "  metainfo: $paragraph" >&2
    echo "  package:  $description" >&2
    failed=1
    ;;
esac

# Releases, newest first, against CHANGELOG.md's dated entries.
sed -n 's|.*<release version="\([^"]*\)" date="\([^"]*\)".*|\1 \2|p' "$metainfo" >"$work/releases"
sed -n 's/^## \[\([0-9][^]]*\)\] - \([0-9-]*\)$/\1 \2/p' "$source/CHANGELOG.md" >"$work/changelog"
if ! diff -u --label "the metainfo's releases" --label "CHANGELOG.md's" "$work/releases" \
    "$work/changelog" >&2; then
    echo "The metainfo's releases and CHANGELOG.md's entries differ." >&2
    failed=1
fi

[ $failed -eq 0 ] || exit 1
echo "ID $id, $launchable, binary $binary, $(element project_license), $(wc -l <"$work/releases") releases, $(wc -l <"$work/controls") controls"
echo "the metainfo agrees with the install of $build, LICENSE and CHANGELOG.md"
