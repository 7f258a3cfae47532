#!/usr/bin/env bash
# Checks the current commit on a fresh Debian release, in a new minbase chroot
# made with debootstrap, on any of the release's architectures. Everything it
# mounts, makes and registers is removed again on every path.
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
#              armhf the tests run with DRAW_USE_LLVM=0, for a Mesa fault
#              whose presence the check measures and states.
# The base system of each release and architecture is made once and kept as a
# tarball in ~/.cache/scooter-viewer, so that later runs start in seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
usage() {
    echo "usage: $0 RELEASE [ARCH] [-- CTEST_ARGUMENTS] (such as: trixie, bookworm arm64)" >&2
    exit 2
}
release=${1:-}
[ -n "$release" ] && [ "$release" != -- ] || usage
shift
hostArch=$(dpkg --print-architecture)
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

# Each release's architectures: the Debian name, the GNU triplet (the cross
# compiler's prefix and the libraries' folder) and qemu's name for it. i386 in
# trixie is only for running on amd64 machines, which is how it is checked.
architectures='
amd64    x86_64-linux-gnu        x86_64   bookworm trixie
arm64    aarch64-linux-gnu       aarch64  bookworm trixie
armel    arm-linux-gnueabi       arm      bookworm trixie
armhf    arm-linux-gnueabihf     arm      bookworm trixie
i386     i686-linux-gnu          i386     bookworm trixie
mips64el mips64el-linux-gnuabi64 mips64el bookworm
mipsel   mipsel-linux-gnu        mipsel   bookworm
ppc64el  powerpc64le-linux-gnu   ppc64le  bookworm trixie
riscv64  riscv64-linux-gnu       riscv64  trixie
s390x    s390x-linux-gnu         s390x    bookworm trixie
'
read -r triplet qemu releases <<<"$(awk -v arch="$arch" '$1 == arch { $1 = ""; print }' \
    <<<"$architectures")"
case $release in
bookworm | trixie) ;;
*)
    echo "$0: checks Debian bookworm or trixie, not $release" >&2
    exit 2
    ;;
esac
if ! [[ " ${releases:-} " == *" $release "* ]]; then
    echo "$0: $arch is not an architecture of Debian $release; these are:" >&2
    awk -v release="$release" '{ for (i = 4; i <= NF; i++) if ($i == release) print "  " $1 }' \
        <<<"$architectures" >&2
    exit 2
fi
case $hostArch/$arch in
"$hostArch/$hostArch") emulated=false personality=() ;;
amd64/i386) emulated=false personality=(linux32) ;;
*) emulated=true personality=() ;;
esac
if [ "$(id -u)" -ne 0 ]; then
    echo "$0 makes and mounts a chroot, so it must run as root" >&2
    exit 1
fi
scripts/install-packages.sh chroot

cache=${XDG_CACHE_HOME:-$HOME/.cache}/scooter-viewer
base=$cache/debian-$release-$arch-minbase.tar
root=$(mktemp -d)
chmod 755 "$root" # the chroot's /: its own users (man, _apt) must get in
mounts=()
mkdir -p "$cache"
name="Debian $release $arch"
stepContext=$name
# The environment of everything run in the chroot, besides its PATH and HOME.
chrootEnvironment=(LANG=C.UTF-8)

# Another architecture's programs run on this machine through qemu: a
# binfmt_misc entry of this run's own, made from the line Debian's
# qemu-user-static registers for it, and removed again by cleanUp. Its flags
# include F, so that the interpreter is opened now and works inside the chroot
# too. Runs at the same time share binfmt_misc: the first mounts it (and leaves
# a mark), the last unmounts it, each under a lock.
binfmt=/proc/sys/fs/binfmt_misc
binfmtEntry=
binfmtMark=$cache/binfmt_misc-mounted
withBinfmtLock() { (flock 9 && "$@") 9>"$cache/binfmt_misc.lock"; }
addBinfmtEntry() { # LINE
    if [ ! -e $binfmt/register ]; then
        mount -t binfmt_misc binfmt_misc $binfmt
        touch "$binfmtMark"
    fi
    echo "$1" >$binfmt/register
}
removeBinfmtEntry() {
    [ ! -e "$binfmtEntry" ] || echo -1 >"$binfmtEntry"
    if [ -e "$binfmtMark" ] &&
        [ -z "$(find $binfmt -mindepth 1 -not -name register -not -name status)" ]; then
        umount $binfmt
        rm -f "$binfmtMark"
    fi
}
cleanUp() {
    echo "=== $name: ended with status $?, after $SECONDS s"
    # Whatever still runs inside the chroot (an X server, a test) goes first.
    local process
    for process in /proc/[0-9]*; do
        if [ "$(readlink "$process/root" 2>/dev/null)" = "$root" ]; then
            kill -9 "${process#/proc/}" 2>/dev/null || true
        fi
    done
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}"
    done
    [ -z "$binfmtEntry" ] || withBinfmtLock removeBinfmtEntry
    # --one-file-system: never into anything still mounted there.
    rm -rf --one-file-system "$root" "$root.log" "$base.partial"
}
trap cleanUp EXIT
trap 'exit 130' INT TERM HUP

if $emulated; then
    format=/usr/lib/binfmt.d/qemu-$qemu.conf
    line=$(grep -m 1 "^:qemu-$qemu:" "$format" 2>/dev/null) ||
        { echo "$0: qemu-user-static gave no binfmt_misc line for qemu-$qemu ($format)" >&2; exit 1; }
    [[ ${line##*:} == *F* ]] ||
        { echo "$0: $format does not open its interpreter at once (no F flag)" >&2; exit 1; }
    entry=scooter-viewer-$arch-$$
    binfmtEntry=$binfmt/$entry
    withBinfmtLock addBinfmtEntry ":$entry:${line#:qemu-"$qemu":}"
fi

if [ ! -s "$base" ]; then
    echo "=== making a $name base system (once; kept in $base)"
    if $emulated; then
        # The first stage unpacks on the host; the second configures inside.
        debootstrap --arch="$arch" --variant=minbase --foreign "$release" "$root" \
            >"$root.log" 2>&1 &&
            chroot "$root" /debootstrap/debootstrap --second-stage >>"$root.log" 2>&1 ||
            { cat "$root.log" >&2; exit 1; }
    else
        "${personality[@]}" debootstrap --arch="$arch" --variant=minbase "$release" "$root" \
            >"$root.log" 2>&1 || { cat "$root.log" >&2; exit 1; }
    fi
    tar -C "$root" -cf "$base.partial" . && mv "$base.partial" "$base"
    rm -rf --one-file-system "$root"
    mkdir "$root"
    chmod 755 "$root"
fi
tar -C "$root" -xf "$base"
# The names a system resolves of its own: a minbase chroot has no
# /etc/hosts, so without the host's, localhost would not resolve there.
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp /etc/hosts "$root/etc/hosts"

mountInRoot() { # TYPE WHERE
    mount -t "$1" "$1" "$root$2"
    mounts+=("$root$2")
}
mountInRoot proc /proc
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
mountInRoot sysfs /sys
mountInRoot tmpfs /dev/shm
mountInRoot tmpfs /tmp
# Terminals for apt's log; the host's, as the chroot's /dev/ptmx is the host's.
if [ -d /dev/pts ]; then
    mount --bind /dev/pts "$root/dev/pts"
    mounts+=("$root/dev/pts")
fi

source=/root/scooter-viewer
git clone -q --no-hardlinks . "$root$source"
git -C "$root$source" checkout -q --detach "$(git rev-parse HEAD)"
# The Windows check builds freeglut and GoogleTest for MinGW from the
# release's own source packages, which Debian's archive as this machine
# reaches it does not always have (trixie's freeglut_3.4.0-4.dsc: 404). What
# the host has built of them (from its release's signed sources) is handed
# to the chroot, which then builds only the viewer and its tests for Windows.
for package in freeglut googletest; do
    if [ -f "build/windows-toolkit/$package/complete" ] && [ "$arch" = "$hostArch" ]; then
        mkdir -p "$root$source/build/windows-toolkit"
        cp -a "build/windows-toolkit/$package" "$root$source/build/windows-toolkit/"
        echo "=== $name: the Windows check takes the host's $package" \
            "$(cat "build/windows-toolkit/$package/complete") for MinGW"
    fi
done

inChroot() {
    "${personality[@]}" chroot "$root" /usr/bin/env -i HOME=/root \
        PATH=/usr/sbin:/usr/bin:/sbin:/bin "${chrootEnvironment[@]}" \
        /bin/bash -c 'cd "$0" && exec "$@"' "$@"
}

echo "=== $name: $(cat "$root/etc/debian_version")"
if ! $emulated; then
    inChroot "$source" scripts/debian-check-steps.sh "$name" all
    exit 0
fi

if [ "$arch" = armhf ]; then
    # Mesa's llvmpipe, in its JIT-compiled vertex code on 32-bit ARM,
    # normalises a normal to n/|n|^2 instead of n/|n| (GL_NORMALIZE), which
    # darkens the lit picture; the draw module's own C vertex code draws it
    # right (GALLIVM_PERF=nopt does not, with bookworm's Mesa 22.3). The tests
    # run so; what Mesa's default does is measured after them.
    echo "=== $name: with DRAW_USE_LLVM=0, as llvmpipe's JIT vertex code normalises" \
        "normals wrongly on 32-bit ARM"
    chrootEnvironment+=(DRAW_USE_LLVM=0)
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
