# A fresh Debian release in a new minbase chroot made with debootstrap, on any
# of the release's architectures, for the checks that run there; sourced, not
# run, by a script that runs as root. Everything it mounts, makes and
# registers is removed again on every path, by the EXIT trap openChroot sets.
#   chooseChroot RELEASE ARCH   checks that ARCH is one of the release's
#       architectures and sets what running it takes: triplet (the GNU
#       triplet), qemu (qemu's name for it), emulated and personality
#   openChroot    makes the chroot in root and mounts what programs there use;
#       name ("Debian trixie amd64") is its name in what the checks print
#   cloneIntoChroot PATH   clones the current commit at PATH in the chroot
#   inChroot [--user NAME] DIR COMMAND...   runs a command in the chroot, in
#       DIR, as root or as the chroot's user NAME (with a home in /home),
#       with a clean environment: PATH, HOME and chrootEnvironment
# The base system of each release and architecture is made once and kept as a
# tarball in ~/.cache/scooter-viewer, so that later runs start in seconds.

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
hostArch=$(dpkg --print-architecture)

chooseChroot() { # RELEASE ARCH
    release=$1 arch=$2
    local releases
    # triplet is the caller's (check-debian.sh cross-compiles with it).
    # shellcheck disable=SC2034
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
}

cache=${XDG_CACHE_HOME:-$HOME/.cache}/scooter-viewer
mounts=()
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
registerEmulator() {
    local format=/usr/lib/binfmt.d/qemu-$qemu.conf line
    line=$(grep -m 1 "^:qemu-$qemu:" "$format" 2>/dev/null) ||
        { echo "$0: qemu-user-static gave no binfmt_misc line for qemu-$qemu ($format)" >&2; exit 1; }
    [[ ${line##*:} == *F* ]] ||
        { echo "$0: $format does not open its interpreter at once (no F flag)" >&2; exit 1; }
    local entry=scooter-viewer-$arch-$$
    binfmtEntry=$binfmt/$entry
    withBinfmtLock addBinfmtEntry ":$entry:${line#:qemu-"$qemu":}"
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

makeBaseSystem() {
    echo "=== making a $name base system (once; kept in $base)"
    if $emulated; then
        # The first stage unpacks on the host; the second configures inside.
        if ! debootstrap --arch="$arch" --variant=minbase --foreign "$release" "$root" \
            >"$root.log" 2>&1 ||
            ! chroot "$root" /debootstrap/debootstrap --second-stage >>"$root.log" 2>&1; then
            cat "$root.log" >&2
            exit 1
        fi
    else
        "${personality[@]}" debootstrap --arch="$arch" --variant=minbase "$release" "$root" \
            >"$root.log" 2>&1 || { cat "$root.log" >&2; exit 1; }
    fi
    tar -C "$root" -cf "$base.partial" . && mv "$base.partial" "$base"
    rm -rf --one-file-system "$root"
    mkdir "$root"
    chmod 755 "$root"
}

mountInRoot() { # TYPE WHERE
    mount -t "$1" "$1" "$root$2"
    mounts+=("$root$2")
}

openChroot() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "$0 makes and mounts a chroot, so it must run as root" >&2
        exit 1
    fi
    scripts/install-packages.sh chroot
    name="Debian $release $arch"
    base=$cache/debian-$release-$arch-minbase.tar
    root=$(mktemp -d)
    chmod 755 "$root" # the chroot's /: its own users (man, _apt) must get in
    mkdir -p "$cache"
    trap cleanUp EXIT
    trap 'exit 130' INT TERM HUP
    ! $emulated || registerEmulator
    [ -s "$base" ] || makeBaseSystem
    # The chroot's / is a mount point of its own, as a system's is: a mount
    # namespace made inside (the Windows check's bwrap) needs one.
    mount --bind "$root" "$root"
    mounts+=("$root")
    tar -C "$root" -xf "$base"
    # The names a system resolves of its own: a minbase chroot has no
    # /etc/hosts, so without the host's, localhost would not resolve there.
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    cp /etc/hosts "$root/etc/hosts"
    mountInRoot proc /proc
    mountInRoot sysfs /sys
    mountInRoot tmpfs /dev/shm
    mountInRoot tmpfs /tmp
    # Terminals for apt's log; the host's, as the chroot's /dev/ptmx is the host's.
    if [ -d /dev/pts ]; then
        mount --bind /dev/pts "$root/dev/pts"
        mounts+=("$root/dev/pts")
    fi
    echo "=== $name: $(cat "$root/etc/debian_version")"
}

cloneIntoChroot() { # PATH
    git clone -q --no-hardlinks . "$root$1"
    git -C "$root$1" checkout -q --detach "$(git rev-parse HEAD)"
}

inChroot() { # [--user NAME] DIR COMMAND...
    local as=() home=/root path=/usr/sbin:/usr/bin:/sbin:/bin
    if [ "$1" = --user ]; then
        as=(setpriv --reuid="$2" --regid="$2" --init-groups)
        home=/home/$2 path=/usr/local/bin:/usr/bin:/bin
        shift 2
    fi
    # shellcheck disable=SC2016 # expanded by the chroot's shell
    "${personality[@]}" chroot "$root" "${as[@]}" /usr/bin/env -i HOME="$home" PATH="$path" \
        "${chrootEnvironment[@]}" /bin/bash -c 'cd "$0" && exec "$@"' "$@"
}
