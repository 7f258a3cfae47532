#!/usr/bin/env bash
# Installs what is missing, builds the viewer and opens it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh viewer
cmake --preset default -DBUILD_TESTING=OFF >/dev/null
cmake --build --preset default --target scooter-viewer -j "$(nproc)"
exec build/default/viewer/scooter-viewer
