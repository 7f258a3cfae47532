#!/usr/bin/env bash
# Checks the current commit on a fresh Debian release: in a new minbase chroot
# it runs the README's test command in the default and asan configurations, a
# plain ctest in build/asan, the format check, the package check and the
# README's command that opens the viewer, each timed. Everything it mounts and
# makes is removed again on every path.
#   check-debian.sh RELEASE   a Debian release name, such as trixie; as root
# The release's base system is made once with debootstrap and kept as a
# tarball in ~/.cache/scooter-viewer, so that later runs start in seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
release=${1:-}
if [ -z "$release" ]; then
    echo "usage: $0 RELEASE (a Debian release name, such as trixie)" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "$0 makes and mounts a chroot, so it must run as root" >&2
    exit 1
fi
scripts/install-packages.sh chroot

cache=${XDG_CACHE_HOME:-$HOME/.cache}/scooter-viewer
base=$cache/debian-$release-minbase.tar
root=$(mktemp -d)
chmod 755 "$root" # the chroot's /: its own users (man, _apt) must get in
mounts=()

cleanUp() {
    # Whatever still runs inside the chroot (an X server, a test) goes first.
    local process
    for process in /proc/[0-9]*; do
        if [ "$(readlink "$process/root" 2>/dev/null)" = "$root" ]; then
            kill -9 "${process#/proc/}" 2>/dev/null || true
        fi
    done
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" || umount -l "${mounts[i]}"
    done
    # --one-file-system: never into anything still mounted there.
    rm -rf --one-file-system "$root" "$root.log" "$base.partial"
}
trap cleanUp EXIT
trap 'exit 130' INT TERM

if [ ! -s "$base" ]; then
    echo "=== making a Debian $release base system (once; kept in $base)"
    mkdir -p "$cache"
    debootstrap --variant=minbase "$release" "$root" >"$root.log" 2>&1 ||
        { cat "$root.log" >&2; exit 1; }
    tar -C "$root" -cf "$base.partial" . && mv "$base.partial" "$base"
    rm -rf --one-file-system "$root"
    mkdir "$root"
fi
tar -C "$root" -xf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf"

mountInRoot() { # TYPE WHERE
    mount -t "$1" "$1" "$root$2"
    mounts+=("$root$2")
}
mountInRoot proc /proc
mountInRoot sysfs /sys
mountInRoot tmpfs /dev/shm
mountInRoot tmpfs /tmp
# Terminals for apt's log; the host's, as the chroot's /dev/ptmx is the host's.
if [ -d /dev/pts ]; then
    mount --bind /dev/pts "$root/dev/pts"
    mounts+=("$root/dev/pts")
fi

git clone -q --no-hardlinks . "$root/root/scooter-viewer"
git -C "$root/root/scooter-viewer" checkout -q --detach "$(git rev-parse HEAD)"

echo "=== Debian $release: $(cat "$root/etc/debian_version")"
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    release="$release" /bin/bash -euo pipefail -c '
cd /root/scooter-viewer
step() {
    echo "=== $release: $*"
    local start=$SECONDS
    "$@"
    echo "=== $release: $* took $((SECONDS - start)) s"
}
plainCtest() { (cd build/asan && ctest); }
# The README'"'"'s first command, on a private X server: it opens the viewer,
# which q then quits.
runViewer() {
    source scripts/common.sh
    startXvfb
    openAndQuit scripts/run-viewer.sh
    stopXvfb
}
step scripts/run-tests.sh
step scripts/run-tests.sh asan
step plainCtest
step scripts/check-format.sh
step scripts/check-package.sh
step runViewer
'
