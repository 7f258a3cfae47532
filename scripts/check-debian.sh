#!/usr/bin/env bash
# Checks the current commit on a fresh Debian release, in a new minbase chroot
# made with debootstrap (scripts/chroot.sh), on any of the release's
# architectures. Everything it mounts, makes and registers is removed again on
# every path.
#   check-debian.sh RELEASE [ARCH] [-- CTEST_ARGUMENTS]   as root
#     RELEASE  bookworm or trixie
#     ARCH     the host's (the default) or i386 on amd64: the README's test
#              command in the default and asan configurations, a plain ctest
#              in build/asan, the format check, the package check, the
#              README's command that opens the viewer and, on amd64, the
#              Windows check under the release's Wine, each timed (i386 runs
#              under linux32);
#              any other of the release's architectures runs through qemu
#              user-mode emulation: the suite is cross-compiled on the host
#              against the chroot's libraries where the host's cross compiler
#              can build for the release, else built inside the chroot under
#              emulation; the viewer's frame rate there, against the native
#              one, sets the tests' time factor; then the suite runs in the
#              chroot, by default without the soak tests (`ctest -LE soak`);
#              CTEST_ARGUMENTS replace that, for example `-- -L input`. On
#              armhf the tests run with the settings of README.md's command
#              that starts the viewer there (in Requirements: NAME=VALUE ...
#              scooter-viewer), for a Mesa fault whose presence the check
#              measures and states.
# The base system of each release and architecture is made once and kept as a
# tarball in ~/.cache/scooter-viewer, so that later runs start in seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
source scripts/chroot.sh
source scripts/readme.sh
usage() {
    echo "usage: $0 RELEASE [ARCH] [-- CTEST_ARGUMENTS] (such as: trixie, bookworm arm64)" >&2
    exit 2
}
release=${1:-}
if [ -z "$release" ] || [ "$release" = -- ]; then usage; fi
shift
arch=$hostArch
if [ $# -gt 0 ] && [ "$1" != -- ]; then
    arch=$1
    shift
fi
ctestArguments=(-LE soak)
if [ $# -gt 0 ]; then
    [ "$1" = -- ] || usage
    shift
    [ $# -eq 0 ] || ctestArguments=("$@")
fi

chooseChroot "$release" "$arch"
if [ "$arch" = armhf ]; then
    # Mesa's llvmpipe, in its JIT-compiled vertex code on 32-bit ARM,
    # normalises a normal to n/|n|^2 instead of n/|n| (GL_NORMALIZE), which
    # darkens the lit picture. The README tells users there to start the
    # viewer with settings that mend it; the tests run with those, as
    # written, so that the lit-picture tests show whether they do. A value is
    # taken only of characters that mean the same to a shell as to env.
    armhfCommand=$(readmeCommand \
        "command that starts the viewer on armhf, as NAME=VALUE ... scooter-viewer" \
        '^([A-Za-z_][A-Za-z0-9_]*=[[:alnum:]_.,:/+-]* )+scooter-viewer$' \
        "$(readmeSection "## Requirements")")
    read -r -a armhfSettings <<<"${armhfCommand% scooter-viewer}"
    chrootEnvironment+=("${armhfSettings[@]}")
fi
openChroot
stepContext=$name
if [ "$arch" = armhf ]; then
    echo "=== $name: with ${armhfSettings[*]}, as README.md starts the viewer here" \
        "(\"$armhfCommand\"), since llvmpipe's JIT vertex code normalises normals wrongly" \
        "on 32-bit ARM"
fi
if [ "$arch" = s390x ] && $emulated; then
    # qemu hands the programs it runs the host's own /proc/cpuinfo, whose
    # short lines ("wp : yes") Google Benchmark's s390x reader cannot take
    # (it throws std::out_of_range). The chroot sees one in the s390x
    # kernel's format instead: the host's processor count, with placeholder
    # model numbers.
    processors=$(nproc)
    {
        echo 'vendor_id       : IBM/S390'
        echo "# processors    : $processors"
        for ((cpu = 0; cpu < processors; cpu++)); do
            echo "processor $cpu: version = 00,  identification = 000000,  machine = 0000"
        done
    } >"$root/etc/scooter-viewer-cpuinfo"
    mount --bind "$root/etc/scooter-viewer-cpuinfo" "$root/proc/cpuinfo"
    mounts+=("$root/proc/cpuinfo")
fi

source=/root/scooter-viewer
cloneIntoChroot "$source"
# The Windows check, on amd64, builds freeglut and GoogleTest for MinGW from
# the release's own source packages, which Debian's archive as this machine
# reaches it does not always have (trixie's freeglut_3.4.0-4.dsc: 404). The
# host builds them from its release's signed sources, unless it has already,
# and hands them to the chroot, which then builds only the viewer and its
# tests for Windows.
if [ "$hostArch/$arch" = amd64/amd64 ]; then
    for package in freeglut googletest; do
        [ -f "build/windows-toolkit/$package/complete" ] || step scripts/build-windows.sh toolkit
        mkdir -p "$root$source/build/windows-toolkit"
        cp -a "build/windows-toolkit/$package" "$root$source/build/windows-toolkit/"
        echo "=== $name: the Windows check takes the host's $package" \
            "$(cat "build/windows-toolkit/$package/complete") for MinGW"
    done
fi

if ! $emulated; then
    inChroot "$source" scripts/debian-check-steps.sh "$name" all
    exit 0
fi

inChroot "$source" scripts/debian-check-steps.sh "$name" packages

# The host's cross compiler comes with its own C and C++ libraries, which the
# programs it links need at run time: it builds for a release whose C library
# is the host's; a newer one is built for inside the chroot, under emulation.
glibcIn() { # DPKG_DATABASE_FOLDER
    local version
    version=$(dpkg-query --admindir="$1" -W -f='${Version}' libc6)
    echo "${version%%-*}"
}
hostGlibc=$(glibcIn /var/lib/dpkg)
chrootGlibc=$(glibcIn "$root/var/lib/dpkg")
if [ "$hostGlibc" = "$chrootGlibc" ]; then
    echo "=== $name: cross-compiled on the host with $triplet-g++ (glibc $hostGlibc, as $release's)"
    scripts/install-packages.sh chroot "$triplet"
    # The tree is built where it lies on the host, and bound at that same path
    # inside the chroot, since the build writes its own absolute paths into
    # the tests.
    tree=$root$source
    mkdir -p "$root$tree"
    mount --bind "$tree" "$root$tree"
    mounts+=("$root$tree")
    # The compiler is named here too, over the one the preset names.
    crossOptions=(--toolchain cmake/cross-debian.cmake -DCROSS_TRIPLET="$triplet"
        -DCMAKE_SYSROOT="$root" -DCMAKE_CXX_COMPILER="$triplet-g++")
    inBuildPlace() { (cd "$tree" && "$@"); }
else
    echo "=== $name: built inside the chroot under emulation: the host's cross compilers" \
        "link glibc $hostGlibc's libraries, and $release has glibc $chrootGlibc"
    tree=$source
    crossOptions=()
    inBuildPlace() { inChroot "$tree" "$@"; }
fi
configure() { inBuildPlace cmake --preset default -B "build/$arch" "${crossOptions[@]}" >/dev/null; }
setTimeFactor() { inBuildPlace cmake -B "build/$arch" -DTEST_TIME_FACTOR="$1" >/dev/null; }
build() { inBuildPlace cmake --build "build/$arch" -j "$(nproc)" "$@"; }
step configure
step build --target scooter-viewer

# The suite's time limits were set for a native machine; here they are
# stretched by how much slower the viewer draws. The native figure is this
# Debian 12 amd64 host's on 2 cores (taskset -c 0,1 docs/measure-frame-rate.sh:
# median 352 frames a second).
nativeFrameRate=352
measured=$(inChroot "$tree" docs/measure-frame-rate.sh "build/$arch/viewer/scooter-viewer")
echo "$measured"
frameRate=$(sed -n 's/.*(median \([0-9.]*\)).*/\1/p' <<<"$measured")
timeFactor=$(awk -v native=$nativeFrameRate -v here="$frameRate" 'BEGIN {
    if (here <= 0) exit 1
    factor = native / here
    print (factor <= 1) ? 1 : (factor == int(factor)) ? factor : int(factor) + 1
}') || { echo "$0: no frame rate measured" >&2; exit 1; }
echo "=== $name: $frameRate frames a second against $nativeFrameRate natively:" \
    "the tests' time limits are stretched $timeFactor times (TEST_TIME_FACTOR)"
step setTimeFactor "$timeFactor"
step build
if [ "$arch" = armhf ]; then
    # Whether the fault is still there: a fact to state, passing or not.
    step build --target lit-normals
    inChroot "$tree" docs/measure-lit-normals.sh "build/$arch/docs/lit-normals"
fi
inChroot "$tree" scripts/debian-check-steps.sh "$name" ctest "build/$arch" "${ctestArguments[@]}"
