#!/usr/bin/env bash
# Installs clang-format if it is missing, and fails when a C++ file does not
# follow .clang-format. In a git work tree it checks the files git tracks; in
# a release tarball's folder, which has no .git, every one there but build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh format
if [ -e .git ]; then
    git ls-files -z '*.cpp' '*.h'
else
    find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0
fi | xargs -0 clang-format --dry-run --Werror
