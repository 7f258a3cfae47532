#!/bin/sh
# Fails unless the project's version (CMakeLists.txt, from which the package,
# the manual page, the Windows README and the tests' facts take it) is that of
# the newest entry of CHANGELOG.md and of the README's version line, and the
# AppStream metainfo's newest release is that entry, its date too. Prints the version when they agree.
# (scripts/make-release.sh and scripts/check-release.sh take the version so.)
#   sameversion.sh SOURCE-FOLDER
set -eu
cd "$1"
version=$(sed -n 's/^project(.* VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "CMakeLists.txt: no project(... VERSION X.Y.Z ...)" >&2; exit 1; }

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
# The README's version line, which docs_tests checks with the rest of what
# it quotes, here too for the release scripts.
if ! grep -q -x -F "Version $version." README.md; then
    echo "README.md has no line \"Version $version.\"" >&2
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
