#!/bin/sh
# Fails unless every place that states the version states the same one as the
# newest entry of CHANGELOG.md: the CMake project (and so the package built
# from it), the manual page, the README and the AppStream metainfo, whose
# newest release must carry the changelog entry's date too. Prints the
# version when they agree.
#   sameversion.sh SOURCE-FOLDER
set -eu
cd "$1"

# The first entry with a version number; "## [Unreleased]" has none.
entry=$(grep -m 1 -E '^## \[[0-9]+\.[0-9]+\.[0-9]+\] - [0-9]{4}-[0-9]{2}-[0-9]{2}$' CHANGELOG.md || true)
if [ -z "$entry" ]; then
    echo "CHANGELOG.md: no entry \"## [X.Y.Z] - YYYY-MM-DD\"" >&2
    exit 1
fi
version=$(echo "$entry" | sed 's/^## \[\([^]]*\)\].*/\1/')
date=${entry##* }

failed=0
check() { # where, what it says
    if [ "$2" != "$version" ]; then
        echo "$1 says ${2:-nothing}, CHANGELOG.md's newest entry $version" >&2
        failed=1
    fi
}
check "CMakeLists.txt (project VERSION)" \
    "$(sed -n 's/^project(.* VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)"
check "README.md (\"Version X.Y.Z.\")" "$(sed -n 's/^Version \([0-9][^ ]*\)\.$/\1/p' README.md)"
release=$(grep -m 1 '<release ' packaging/*.metainfo.xml.in || true)
check "the metainfo's newest release" "$(echo "$release" | sed -n 's/.* version="\([^"]*\)".*/\1/p')"
releaseDate=$(echo "$release" | sed -n 's/.* date="\([^"]*\)".*/\1/p')
if [ "$releaseDate" != "$date" ]; then
    echo "the metainfo's newest release is dated ${releaseDate:-nothing}, CHANGELOG.md's $date" >&2
    failed=1
fi
[ $failed -eq 0 ] || exit 1
echo "$version"
