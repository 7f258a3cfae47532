#!/usr/bin/env bash
# Installs what is missing, builds the frame benchmark and runs it on a
# private X server, printing frame times, allocations and start-up time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh bench
cmake --preset default -DBUILD_TESTING=ON -DBUILD_BENCHMARKS=ON >/dev/null
cmake --build --preset default --target framebench scooter-viewer -j "$(nproc)"
xvfb=$(mktemp -d)
trap 'tests/xvfb.sh stop "$xvfb"; rm -rf "$xvfb"' EXIT
tests/xvfb.sh start "$xvfb" >/dev/null
DISPLAY=$(cat "$xvfb/display") build/default/bench/framebench "$@"
