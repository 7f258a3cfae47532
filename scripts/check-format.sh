#!/usr/bin/env bash
# Installs clang-format if it is missing, and fails when a C++ file does not
# follow .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh format
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
