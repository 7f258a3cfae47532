#!/usr/bin/env bash
# The checks scripts/check-debian.sh runs inside its chroot, from the tree's
# top folder, each timed.
#   debian-check-steps.sh NAME all       the README's test command in the
#       default and asan configurations, a plain ctest in build/asan, the
#       format check, the package check, the README's command that opens
#       the viewer and, on amd64, the Windows check under the release's Wine
#   debian-check-steps.sh NAME packages  installs what the tests use
#   debian-check-steps.sh NAME ctest BUILD_DIR [CTEST_ARGUMENTS]
#       runs ctest in a build folder made outside this script
# NAME, such as "Debian trixie amd64", starts each line it prints.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
stepContext=$1
shift

# A plain ctest, with no preset, as many tests at once as the presets run.
plainCtest() { (cd build/asan && CTEST_PARALLEL_LEVEL=4 ctest); }
ctestIn() {
    local dir=$1
    shift
    (cd "$dir" && ctest --output-on-failure "$@")
}
# The README's first command, on a private X server: it opens the viewer,
# which q then quits. The package purpose brings Xvfb and xdotool.
runViewer() {
    scripts/install-packages.sh package
    trap stopXvfb EXIT
    startXvfb
    openAndQuit scripts/run-viewer.sh
    stopXvfb
}
# The Windows build under this release's Wine, which it names first. Debian
# has the 64-bit Wine it runs under on amd64 only.
windowsCheck() {
    scripts/install-packages.sh windows
    echo "=== $stepContext: $(wine --version)"
    scripts/run-tests.sh windows
}

case ${1:-} in
all)
    step scripts/run-tests.sh
    step scripts/run-tests.sh asan
    step plainCtest
    step scripts/check-format.sh
    step scripts/check-package.sh
    step runViewer
    [ "$(dpkg --print-architecture)" != amd64 ] || step windowsCheck
    ;;
packages) step scripts/install-packages.sh tests ;;
ctest)
    shift
    [ $# -gt 0 ] || { echo "usage: $0 NAME ctest BUILD_DIR [CTEST_ARGUMENTS]" >&2; exit 2; }
    step ctestIn "$@"
    ;;
*)
    echo "usage: $0 NAME all|packages|ctest BUILD_DIR [CTEST_ARGUMENTS]" >&2
    exit 2
    ;;
esac
