#!/usr/bin/env bash
# Installs what is missing, builds the frame benchmark (in build/bench) and
# runs it on a private X server, printing frame times, allocations and
# start-up time. Arguments go to the benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
scripts/install-packages.sh bench
configureAndBuild bench framebench scooter-viewer
trap stopXvfb EXIT
startXvfb
build/bench/bench/framebench "$@"
