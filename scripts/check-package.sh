#!/usr/bin/env bash
# Checks the Debian package as Debian would, in four stages:
# - build and reproduce (scripts/check-package-build.sh): the package built in
#   build/package with Debian's hardening flags, then again from a copy of the
#   sources in another folder, and the two the same bytes;
# - lint (scripts/check-package-lint.sh): lintian, hardening-check, the manual
#   page and the AppStream metainfo;
# - install and desktop entry (scripts/check-package-install.sh): installed
#   with the README's command, the installed viewer started through its desktop entry as a
#   desktop starts it, its window class and icon checked against the entry,
#   then opened again and quit with q;
# - the program tests against the installed viewer.
# The package is removed again with the README's command (and on any failure
# by the check itself): the machine is left as it was found. One run
# at a time on a machine.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
source scripts/readme.sh
source scripts/check-package-build.sh
source scripts/check-package-lint.sh
source scripts/check-package-install.sh

# Two runs at once would install and remove the same system package under
# each other: the second stops here.
lockFile=/run/lock/scooter-viewer-check-package.lock
[ -d /run/lock ] && [ -w /run/lock ] || lockFile=${TMPDIR:-/tmp}/scooter-viewer-check-package.lock
# Opened for reading, which flock needs no more than, so that a lock file
# another user made serves too. The processes that may outlive a stage (the X
# server, the viewer, the tests) are started with it closed (9>&-).
[ -e "$lockFile" ] || : >>"$lockFile"
exec 9<"$lockFile"
if ! flock --nonblock 9; then
    echo "Another scripts/check-package.sh is running on this machine (it holds $lockFile);" \
        "run this one when it has finished." >&2
    exit 1
fi

scripts/install-packages.sh package

reproducibleBuild
echo "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH ($(date -u -d "@$SOURCE_DATE_EPOCH" '+%F %T UTC'))"

work=$(mktemp -d)
installedHere=false
cleanUp() {
    stopXvfb # which ends a viewer still open on it
    rm -rf "$work"
    if $installedHere && packageInstalled; then
        asRoot env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq scooter-viewer >/dev/null
    fi
}
trap cleanUp EXIT

# The README's command that removes the package, which must take it away.
removeAsReadme() {
    runAsWritten "$readmeRemove" || true
    if packageInstalled; then
        echo "the README's \"$readmeRemove\" did not remove the package" >&2
        return 1
    fi
    installedHere=false
    echo "removed with the README's \"$readmeRemove\""
}

# The program tests, built alone, against the installed viewer, as a
# distribution tests it.
programTests() {
    scripts/install-packages.sh tests
    configureAndBuild programtests 9>&-
    SCOOTER_VIEWER=/usr/bin/scooter-viewer ctest --preset programtests 9>&-
}

step buildAndReproduce
step lint
step installWithDesktopEntry
step programTests
step removeAsReadme
