#!/usr/bin/env bash
# Checks the current commit on a fresh Debian release, in a new minbase chroot
# made with debootstrap, on the host's architecture or another one. Everything
# it mounts, makes and registers is removed again on every path.
#   check-debian.sh RELEASE [ARCH] [-- CTEST_ARGUMENTS]   as root
#     RELEASE  a Debian release name, such as trixie
#     ARCH     the host's (the default) or i386 on amd64: the README's test
#              command in the default and asan configurations, a plain ctest
#              in build/asan, the format check, the package check and the
#              README's command that opens the viewer, each timed (i386 runs
#              under linux32);
#              or s390x (big-endian), through qemu user-mode emulation: the
#              suite is cross-compiled on the host against the chroot's
#              libraries, then run in the chroot under emulation, by default
#              without the soak tests (`ctest -LE soak`); CTEST_ARGUMENTS
#              replace that, for example `-- -L input`. Then it measures the
#              viewer's frame rate under emulation.
# The base system of each release and architecture is made once and kept as a
# tarball in ~/.cache/scooter-viewer, so that later runs start in seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
    echo "usage: $0 RELEASE [ARCH] [-- CTEST_ARGUMENTS] (such as: trixie, bookworm s390x)" >&2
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
case $hostArch/$arch in
"$hostArch/$hostArch") emulated=false personality=() ;;
amd64/i386) emulated=false personality=(linux32) ;;
*/s390x) emulated=true personality=() ;;
*)
    echo "$0: checks the host's architecture ($hostArch), i386 on amd64, or s390x; not $arch" >&2
    exit 2
    ;;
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
binfmtEntry=
binfmtMounted=false
name="Debian $release $arch"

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
    if [ -n "$binfmtEntry" ] && [ -e "$binfmtEntry" ]; then
        echo -1 >"$binfmtEntry"
    fi
    # Unmounted only when no other run's entry is left in it.
    if $binfmtMounted && [ -z "$(ls /proc/sys/fs/binfmt_misc | grep -v -x -e register -e status)" ]; then
        umount /proc/sys/fs/binfmt_misc
    fi
    # --one-file-system: never into anything still mounted there.
    rm -rf --one-file-system "$root" "$root.log" "$base.partial"
}
trap cleanUp EXIT
trap 'exit 130' INT TERM HUP

# s390x programs run on this machine through qemu: a binfmt_misc entry of this
# run's own, registered with F so that the interpreter is opened now and works
# inside the chroot too, and removed again by cleanUp.
if $emulated; then
    binfmt=/proc/sys/fs/binfmt_misc
    if [ ! -e $binfmt/register ]; then
        mount -t binfmt_misc binfmt_misc $binfmt
        binfmtMounted=true
    fi
    entry=scooter-viewer-s390x-$$
    magic='\x7f\x45\x4c\x46\x02\x02\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x16'
    mask='\xff\xff\xff\xff\xff\xff\xff\xfc\xff\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff'
    binfmtEntry=$binfmt/$entry
    echo ":$entry:M::$magic:$mask:/usr/bin/qemu-s390x-static:F" >$binfmt/register
fi

if [ ! -s "$base" ]; then
    echo "=== making a $name base system (once; kept in $base)"
    mkdir -p "$cache"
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
cp /etc/resolv.conf "$root/etc/resolv.conf"

mountInRoot() { # TYPE WHERE
    mount -t "$1" "$1" "$root$2"
    mounts+=("$root$2")
}
mountInRoot proc /proc
if $emulated; then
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

inChroot() {
    "${personality[@]}" chroot "$root" /usr/bin/env -i HOME=/root \
        PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 /bin/bash -c 'cd "$0" && exec "$@"' \
        "$@"
}

echo "=== $name: $(cat "$root/etc/debian_version")"
if ! $emulated; then
    inChroot "$source" scripts/debian-check-steps.sh "$name" all
    exit 0
fi

# Emulated, the chroot runs only the tests: it installs their packages, which
# the host's cross compiler then builds against. The tree is built where it
# lies on the host, and bound at that same path inside the chroot, since the
# build writes its own absolute paths into the tests.
inChroot "$source" scripts/debian-check-steps.sh "$name" packages
tree=$root$source
mkdir -p "$root$tree"
mount --bind "$tree" "$root$tree"
mounts+=("$root$tree")
step() {
    echo "=== $name: $*"
    local start=$SECONDS
    "$@"
    echo "=== $name: $* took $((SECONDS - start)) s"
}
crossBuild() {
    # The tests are listed by running them, on the host through qemu, with
    # the chroot's loader and libraries.
    (cd "$tree" && cmake --preset default -B "build/$arch" --toolchain cmake/s390x-debian.cmake \
        -DCMAKE_SYSROOT="$root" -DCMAKE_CXX_COMPILER=s390x-linux-gnu-g++ >/dev/null)
    QEMU_LD_PREFIX=$root cmake --build "$tree/build/$arch" -j "$(nproc)"
}
step crossBuild
inChroot "$tree" scripts/debian-check-steps.sh "$name" ctest "build/$arch" "${ctestArguments[@]}"
inChroot "$tree" docs/measure-frame-rate.sh "build/$arch/viewer/scooter-viewer"
