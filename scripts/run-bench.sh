#!/usr/bin/env bash
# Installs what is missing, builds the frame benchmark (in build/default) and
# runs it on a private X server: frame times in alternated rounds with their
# ratios, frame times by window size, allocations by library and start-up
# times. Arguments go to the benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
scripts/install-packages.sh bench
configureAndBuild default framebench scooter-viewer
trap stopXvfb EXIT
startXvfb 2048x2048 # room for the largest window measured
build/default/bench/framebench "$@"
