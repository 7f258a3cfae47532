#!/usr/bin/env bash
# Measures whether Mesa, as installed and with its default settings, lights
# the viewer's normals right (GL_NORMALIZE): docs/litnormals.cpp, on a private
# X server. It prints what it measured and fails only when it cannot measure.
#   measure-lit-normals.sh [PROGRAM]
#     PROGRAM  the lit-normals program to run (by default this tree's
#              build/default one, built if missing)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
program=${1:-}
if [ -z "$program" ]; then
    scripts/install-packages.sh tests
    configureAndBuild default lit-normals >/dev/null
    program=build/default/docs/lit-normals
fi
trap stopXvfb EXIT
startXvfb
# Mesa's own choices, not a workaround's: the optimised JIT code, llvmpipe.
env -u GALLIVM_PERF -u DRAW_USE_LLVM -u GALLIUM_DRIVER "$program"
