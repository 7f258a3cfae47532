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
# A run already testing this build: nothing is rebuilt under it.
sh tests/xvfb.sh free "build/$preset/tests/xvfb" "build/$preset/tests/xvfb16"
configureAndBuild "$preset"
ctest --preset "$preset"
