#!/usr/bin/env bash
# Cuts a release of the current commit, as a maintainer does: checks that the
# work tree is clean and that the version agrees everywhere it is written
# (CHANGELOG.md's newest entry gives it), tags the commit vX.Y.Z when asked,
# and writes build/release/scooter-viewer-X.Y.Z.tar.gz with its SHA-256 sum.
# The tarball is the commit's files under scooter-viewer-X.Y.Z/, each with the
# commit's time, so the same commit always gives the same bytes.
#   make-release.sh [--tag]
set -euo pipefail
cd "$(dirname "$0")/.."
case ${1:-} in
--tag) tag=true ;;
"") tag=false ;;
*)
    echo "usage: $0 [--tag]" >&2
    exit 2
    ;;
esac
if [ ! -e .git ]; then
    echo "Not a git work tree: a release is cut from a clone." >&2
    exit 1
fi

changes=$(git status --porcelain)
if [ -n "$changes" ]; then
    echo "The work tree is not clean; commit or remove these first:" >&2
    echo "$changes" >&2
    exit 1
fi
version=$(sh tests/docs/sameversion.sh .)
name=scooter-viewer-$version
commit=$(git rev-parse HEAD)

# A version names one commit: its tag, once made, is never moved.
tagged=$(git rev-parse -q --verify "refs/tags/v$version^{commit}" || true)
if [ -n "$tagged" ] && [ "$tagged" != "$commit" ]; then
    echo "v$version already tags another commit, ${tagged:0:12}: give this one a new version" \
        "in CHANGELOG.md." >&2
    exit 1
fi
if $tag; then
    if [ -n "$tagged" ]; then
        echo "v$version tags this commit already"
    else
        git tag -a "v$version" -m "scooter-viewer $version" "$commit"
        echo "tagged ${commit:0:12} v$version"
    fi
fi

mkdir -p build/release
tarball=build/release/$name.tar.gz
# Modes as a umask of 022 leaves them, whatever git's tar.umask says here.
git -c tar.umask=0022 archive --format=tar --prefix="$name/" "$commit" | gzip -n -9 >"$tarball.part"
mv "$tarball.part" "$tarball"
(cd build/release && sha256sum "$name.tar.gz" >"$name.tar.gz.sha256")
echo "$tarball, $(stat -c %s "$tarball") bytes, from ${commit:0:12}:"
cat "$tarball.sha256"
