# The package check's first stage: the package built, and built again from a
# copy of the sources in another folder, which must give the same bytes.
# Sourced by scripts/check-package.sh, whose work and package it uses.
# shellcheck disable=SC2154

# Builds the package from the sources in the current folder, into
# build/package, with Debian's own flags and immediate binding (bindnow) and
# PIE on top. The flags are taken here, since they map this folder's path
# away (-ffile-prefix-map), and are read at the first configure only.
buildPackage() {
    buildFlag() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
    CXXFLAGS="$(buildFlag CXXFLAGS) $(buildFlag CPPFLAGS)"
    LDFLAGS=$(buildFlag LDFLAGS)
    # Debian 13 adds stack clash and control flow protection to these; Debian
    # 12 does not, so they are added here where missing (the latter on amd64
    # only).
    local extraFlags=(-fstack-clash-protection)
    [ "$(dpkg-architecture -qDEB_HOST_ARCH)" != amd64 ] || extraFlags+=(-fcf-protection)
    for flag in "${extraFlags[@]}"; do
        [[ " $CXXFLAGS " == *" $flag "* ]] || CXXFLAGS+=" $flag"
    done
    export CXXFLAGS LDFLAGS
    rm -rf build/package
    configureAndBuild package
    (cd build/package && cpack -G DEB >/dev/null)
    countInstalledSize build/package/scooter-viewer_*.deb
}

# CPack's Installed-Size adds up the sizes the file system gives the package's
# folders too, which differ from one file system to another (4096 bytes each
# on ext4, a few dozen on tmpfs), so the same sources built on two gave two
# packages. It is counted again as dpkg-gencontrol counts it, from the files
# alone: each file or link in whole KiB, anything else 1 KiB; and the package
# is made again around it with dpkg-deb, whose time stamps SOURCE_DATE_EPOCH
# sets.
countInstalledSize() {
    local package=$1 tree size
    tree=$(mktemp -d -p "$work")
    chmod 755 "$tree" # its top folder is the package's /
    dpkg-deb --raw-extract "$package" "$tree"
    size=$(find "$tree" -mindepth 1 -path "$tree/DEBIAN" -prune -o -printf '%y %s\n' |
        awk '{ total += ($1 == "f" || $1 == "l") ? int(($2 + 1023) / 1024) : 1 } END { print total }')
    sed -i "s/^Installed-Size: .*/Installed-Size: $size/" "$tree/DEBIAN/control"
    dpkg-deb --root-owner-group -Zgzip --build "$tree" "$package" >/dev/null
}

# Sets package to the package built here.
buildAndReproduce() {
    buildPackage
    package=$(ls build/package/scooter-viewer_*.deb)
    echo "--- $package"
    dpkg-deb --field "$package" Package Version Depends

    echo "--- built again from a copy in another folder: the same bytes"
    local second=$work/second/scooter-viewer secondPackage
    mkdir -p "$second"
    tar -C . --exclude=./build --exclude=./.git -cf - . | tar -C "$second" -xf -
    (cd "$second" && buildPackage >"$work/second-build.log" 2>&1) ||
        { cat "$work/second-build.log"; return 1; }
    secondPackage=$(ls "$second"/build/package/scooter-viewer_*.deb)
    sha256sum "$package" "$secondPackage" | sed "s|$work/||"
    if ! cmp "$package" "$secondPackage"; then
        echo "The two builds differ: the package is not reproducible." >&2
        return 1
    fi
    cp "$secondPackage" build/package/second.deb # kept, to compare by hand
}
