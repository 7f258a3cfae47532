#!/usr/bin/env bash
# Installs what is missing, builds the viewer alone (in build/viewer) and
# opens it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
scripts/install-packages.sh viewer
configureAndBuild viewer scooter-viewer
exec build/viewer/viewer/scooter-viewer
