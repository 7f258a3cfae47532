#!/bin/sh
# Fails unless the project's version (CMakeLists.txt, from which the package,
# the manual page, the Windows README and the tests' facts take it) is that of
# the newest entry of CHANGELOG.md, and the AppStream metainfo's newest
# release is that entry, its date too. Prints the version when they agree.
#   sameversion.sh SOURCE-FOLDER PROJECT-VERSION
set -eu
cd "$1"
version=$2

# The first entry with a version number; "## [Unreleased]" has none.
entry=$(grep -m 1 -E '^## \[[0-9]+\.[0-9]+\.[0-9]+\] - [0-9]{4}-[0-9]{2}-[0-9]{2}$' CHANGELOG.md || true)
if [ -z "$entry" ]; then
    echo "CHANGELOG.md: no entry \"## [X.Y.Z] - YYYY-MM-DD\"" >&2
    exit 1
fi
date=${entry##* }

failed=0
if [ "$entry" != "## [$version] - $date" ]; then
    echo "CHANGELOG.md's newest entry is \"$entry\"; the project (CMakeLists.txt) is $version" >&2
    failed=1
fi
release=$(grep -m 1 '<release ' packaging/*.metainfo.xml.in || true)
case "$release" in
*"<release version=\"$version\" date=\"$date\""*) ;;
*)
    echo "the metainfo's newest release is \"${release#"${release%%[! ]*}"}\"; it should be" \
        "version $version (CMakeLists.txt) of $date (CHANGELOG.md's newest entry)" >&2
    failed=1
    ;;
esac
[ $failed -eq 0 ] || exit 1
echo "$version"
