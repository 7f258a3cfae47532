#!/usr/bin/env bash
# Installs clang-format and ShellCheck if they are missing, and fails when a
# C++ file does not follow .clang-format or ShellCheck finds something in a
# shell script (.shellcheckrc holds its settings). In a git work tree it checks
# the files git tracks; in a release tarball's folder, which has no .git, every
# one there but build/. The shell scripts are the files named *.sh and those
# whose first line runs a shell.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh format

# Every file checked, each ended by a NUL.
files() {
    if [ -e .git ]; then
        git ls-files -z
    else
        find . -path ./build -prune -o -type f -print0
    fi
}

shellScripts() {
    local file first
    while IFS= read -r -d '' file; do
        first=
        [[ $file == *.sh ]] || { [ -f "$file" ] && IFS= read -r first <"$file"; } || true
        if [[ $file == *.sh || $first =~ ^#!.*[/\ ](ba|da)?sh([[:space:]]|$) ]]; then
            printf '%s\0' "$file"
        fi
    done < <(files)
}

status=0
files | grep -z -E '\.(cpp|h)$' | xargs -0 clang-format --dry-run --Werror || status=1
shellScripts | xargs -0 shellcheck || status=1
exit $status
