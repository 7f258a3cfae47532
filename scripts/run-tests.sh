#!/usr/bin/env bash
# Installs what is missing, builds the viewer and its tests, and runs the whole
# suite headless on a private X server of its own.
#   run-tests.sh [default|clang|asan]   the build configuration (default: g++)
#   run-tests.sh windows                 the Windows build, under Wine
#                                        (scripts/test-windows.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
preset=${1:-default}
case $preset in
default) scripts/install-packages.sh tests ;;
clang | asan) scripts/install-packages.sh clang ;;
windows) exec scripts/test-windows.sh ;;
*)
    echo "usage: $0 [default|clang|asan|windows]" >&2
    exit 2
    ;;
esac
configureAndBuild "$preset"
ctest --preset "$preset"
