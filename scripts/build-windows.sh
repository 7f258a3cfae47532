#!/usr/bin/env bash
# Builds what a Windows user gets, cross-compiled with MinGW-w64: in
# build/windows, scooter-viewer.exe (64-bit, linked statically: it needs only
# Windows' own DLLs), a zip and an installer.
#
# freeglut, and GoogleTest for the tests, are built for Windows from Debian's
# own source packages, whose signatures and checksums are checked, and kept in
# build/windows-toolkit; later builds reuse them. A package whose build was
# interrupted is built again from the start.
#   build-windows.sh           the toolkit, then the program, its tests and packages
#   build-windows.sh toolkit   build/windows-toolkit alone
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
case ${1:-} in
"" | toolkit) ;;
*)
    echo "usage: $0 [toolkit]" >&2
    exit 2
    ;;
esac
scripts/install-packages.sh windows

# The linker and the packages take their time stamps from SOURCE_DATE_EPOCH.
reproducibleBuild

toolkit=$PWD/build/windows-toolkit
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake

# apt-get with a source list, state and cache of its own under the toolkit
# folder: the system's own archive entries, turned into source entries.
# Nothing under /etc/apt is changed.
privateApt() {
    local apt=$toolkit/apt
    if [ ! -d "$apt/sources.list.d" ]; then
        mkdir -p "$apt/state/lists/partial" "$apt/cache/archives/partial" "$apt/new.d"
        local file
        for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [ -f "$file" ] || continue
            sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >"$apt/new.d/$(basename "$file")"
        done
        for file in /etc/apt/sources.list.d/*.sources; do
            [ -f "$file" ] || continue
            sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt/new.d/$(basename "$file")"
        done
        touch "$apt/sources.list"
        mv "$apt/new.d" "$apt/sources.list.d"
    fi
    local options=(-o "Dir::Etc::SourceList=$apt/sources.list"
        -o "Dir::Etc::SourceParts=$apt/sources.list.d" -o "Dir::State=$apt/state"
        -o "Dir::Cache=$apt/cache" -o "Dir::State::status=/var/lib/dpkg/status")
    # apt's download user cannot reach a root-owned build folder.
    [ "$(id -u)" -ne 0 ] || options+=(-o APT::Sandbox::User=root)
    apt-get "${options[@]}" "$@"
}

cannotFetch() {
    echo "build-windows: cannot fetch the source package $1 from Debian's archive: $2." >&2
    echo "build-windows: the Windows build needs it; nothing was built." >&2
    exit 1
}

# Downloads one source package into DIR, checks the .dsc's signature against
# Debian's keyrings and unpacks it (dpkg-source checks every file's checksum),
# leaving its source tree in DIR/source.
fetchSource() {
    local package=$1 dir=$2
    rm -rf "$dir"
    mkdir -p "$dir/download"
    if [ ! -f "$toolkit/apt/updated" ]; then
        privateApt -qq update >"$toolkit/apt-update.log" 2>&1 ||
            cannotFetch "$package" "apt-get update failed (see $toolkit/apt-update.log)"
        touch "$toolkit/apt/updated"
    fi
    (cd "$dir/download" && privateApt -qq source --download-only "$package") \
        >"$dir/fetch.log" 2>&1 ||
        cannotFetch "$package" "apt-get source failed (see $dir/fetch.log)"
    local dsc keyrings=()
    dsc=$(echo "$dir"/download/*.dsc)
    [ -f "$dsc" ] || cannotFetch "$package" "no .dsc was downloaded"
    local keyring
    for keyring in /usr/share/keyrings/debian-{keyring,maintainers,nonupload}.{gpg,pgp}; do
        [ -f "$keyring" ] && keyrings+=(--keyring "$keyring")
    done
    gpgv "${keyrings[@]}" "$dsc" >"$dir/signature.log" 2>&1 ||
        cannotFetch "$package" "the signature of $(basename "$dsc") does not check (see $dir/signature.log)"
    dpkg-source --no-copy -x "$dsc" "$dir/source" >"$dir/unpack.log" 2>&1 ||
        cannotFetch "$package" "dpkg-source refused it (see $dir/unpack.log)"
    sed -n 's/^Version: //p' "$dsc" >"$dir/version"
}

# Builds one source package for Windows and installs it, static, into
# build/windows-toolkit/PACKAGE; the stamp file is written last, so a build
# that did not finish is not taken for one that did.
buildToolkitPackage() {
    local package=$1
    shift
    local prefix=$toolkit/$package work=$toolkit/work/$package
    if [ -f "$prefix/complete" ]; then
        echo "$package $(cat "$prefix/complete") for Windows: cached in $prefix"
        return
    fi
    local start=$SECONDS
    rm -rf "$prefix"
    fetchSource "$package" "$work"
    cmake -S "$work/source" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$work/configure.log" 2>&1 ||
        { tail -n 20 "$work/configure.log" >&2; exit 1; }
    cmake --build "$work/build" -j "$(nproc)" >"$work/build.log" 2>&1 ||
        { tail -n 20 "$work/build.log" >&2; exit 1; }
    cmake --install "$work/build" >"$work/install.log"
    cp "$work/version" "$prefix/complete"
    rm -rf "$work"
    echo "$package $(cat "$prefix/complete") for Windows: built in $((SECONDS - start)) s"
}

buildToolkitPackage freeglut -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON \
    -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_REPLACE_GLUT=ON
buildToolkitPackage googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
[ "${1:-}" != toolkit ] || exit 0

start=$SECONDS
configureAndBuild windows
(cd build/windows && cpack -C Release >cpack.log) || { tail -n 20 build/windows/cpack.log >&2; exit 1; }
echo "Windows build: $((SECONDS - start)) s; in build/windows:"
(cd build/windows && ls -l scooter-viewer.exe scooter-viewer-*.zip scooter-viewer-*-setup.exe)
