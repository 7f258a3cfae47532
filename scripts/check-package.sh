#!/usr/bin/env bash
# Builds the Debian package in build/package with Debian's hardening flags,
# reproducibly: it is built a second time from a copy of the sources in
# another folder, and the two must be the same bytes. Then it checks the
# package as Debian would: lintian, hardening-check, the AppStream metainfo,
# an install with apt-get, the installed viewer started through its desktop
# entry as a desktop starts it, its window class and icon checked against the
# entry, then opened again and quit with q, and the package removed again. The
# machine is left as it was found. One run at a time on a machine.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

# Two runs at once would install and remove the same system package under
# each other: the second stops here.
lockFile=/run/lock/scooter-viewer-check-package.lock
[ -d /run/lock ] && [ -w /run/lock ] || lockFile=${TMPDIR:-/tmp}/scooter-viewer-check-package.lock
# Opened for reading, which flock needs no more than, so that a lock file
# another user made serves too.
[ -e "$lockFile" ] || : >>"$lockFile"
exec 9<"$lockFile"
if ! flock --nonblock 9; then
    echo "Another scripts/check-package.sh is running on this machine (it holds $lockFile);" \
        "run this one when it has finished." >&2
    exit 1
fi

scripts/install-packages.sh package

# The same sources give the same package: every time stamp in it is the last
# commit's, or in a release tarball (no .git) that of its files, which is the
# commit's too; and the files' modes do not follow the builder's umask.
umask 022
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    if [ -e .git ]; then
        SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    else
        SOURCE_DATE_EPOCH=$(stat -c %Y CMakeLists.txt)
    fi
fi
export SOURCE_DATE_EPOCH
echo "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH ($(date -u -d "@$SOURCE_DATE_EPOCH" '+%F %T UTC'))"

work=$(mktemp -d)
installedHere=false
cleanUp() {
    stopXvfb # which ends a viewer still open on it
    rm -rf "$work"
    if $installedHere; then
        asRoot env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq scooter-viewer >/dev/null
    fi
}
trap cleanUp EXIT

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

# Checks the installed desktop entry against the installed package and the
# running program: the program Exec names and the icon Icon names are files of
# the package, and the window that Exec's command opens, started the way a
# desktop starts it (gio launch), has the entry's StartupWMClass as its class.
checkDesktopEntry() {
    local entry=$1
    desktop-file-validate "$entry"
    field() { awk -F= -v key="$1" '/^\[/ { inside = ($0 == "[Desktop Entry]") }
        inside && $1 == key { sub(/^[^=]*=/, ""); print; exit }' "$entry"; }
    local files exec program icon wmClass
    files=$(dpkg-query -L scooter-viewer)
    exec=$(field Exec)
    program=${exec%% *}
    [[ $program == /* ]] || program=$(PATH=/usr/local/bin:/usr/bin:/bin command -v "$program" || true)
    if ! grep -q -x -F "$program" <<<"$files"; then
        echo "Exec=$exec runs ${program:-nothing found}, which the package does not install" >&2
        return 1
    fi
    icon=$(field Icon)
    if [[ $icon == /* ]]; then
        grep -q -x -F "$icon" <<<"$files" || { echo "Icon=$icon: not in the package" >&2; return 1; }
    elif ! grep -q -E "^/usr/share/(icons/hicolor/[^/]+/apps|pixmaps)/$icon\.(png|svg|xpm)\$" <<<"$files"; then
        echo "Icon=$icon: the package installs no icon of that name" >&2
        return 1
    fi
    echo "Exec=$exec runs $program, Icon=$icon is $(grep -c -E "/$icon\.(png|svg|xpm)\$" <<<"$files") files of the package"
    wmClass=$(field StartupWMClass)
    gio launch "$entry" >/dev/null
    local window
    window=$(timeout 60 xdotool search --sync --name '^Velmora, Ivo Tarquel, 318466$' | head -n 1) ||
        { echo "started through the entry, the viewer opened no window in 60 s" >&2; return 1; }
    local classHint
    classHint=$(xprop -id "$window" WM_CLASS)
    echo "the window started through the entry has $classHint"
    # WM_CLASS holds the instance name, then the class: desktops match the class.
    if [[ $classHint != *", \"$wmClass\"" ]]; then
        echo "its class is not the entry's StartupWMClass=$wmClass" >&2
        xdotool mousemove 200 200 key q
        return 1
    fi
    xdotool mousemove 200 200 key q
    local tries=0
    while xdotool search --name '^Velmora, Ivo Tarquel, 318466$' >/dev/null; do
        tries=$((tries + 1))
        [ $tries -lt 100 ] || { echo "the viewer did not quit on q" >&2; return 1; }
        sleep 0.1
    done
    echo "and it quit on q"
}

buildPackage
package=$(ls build/package/scooter-viewer_*.deb)
echo "=== $package"
dpkg-deb --field "$package" Package Version Depends

echo "=== built again from a copy in another folder: the same bytes"
second=$work/second/scooter-viewer
mkdir -p "$second"
tar -C . --exclude=./build --exclude=./.git -cf - . | tar -C "$second" -xf -
(cd "$second" && buildPackage >"$work/second-build.log" 2>&1) ||
    { cat "$work/second-build.log"; exit 1; }
secondPackage=$(ls "$second"/build/package/scooter-viewer_*.deb)
sha256sum "$package" "$secondPackage" | sed "s|$work/||"
if ! cmp "$package" "$secondPackage"; then
    echo "The two builds differ: the package is not reproducible." >&2
    exit 1
fi
cp "$secondPackage" build/package/second.deb # kept, to compare by hand

echo "=== lintian --pedantic (any E: or W: fails)"
# Debian 13's lintian also validates the AppStream metainfo, and warns at
# the one warning let through below (no home page); the metainfo is validated
# there, so lintian's summary of it is left out here.
suppressed=()
knownTags=$(lintian-explain-tags --list-tags 2>/dev/null || true)
if grep -q -x appstream-metadata-validation-failed <<<"$knownTags"; then
    suppressed=(--suppress-tags appstream-metadata-validation-failed)
fi
TMPDIR=$work lintian --pedantic "${suppressed[@]}" "$package" | tee build/package/lintian.log
if grep -q -E '^[EW]: ' build/package/lintian.log; then
    echo "lintian found errors or warnings" >&2
    exit 1
fi

echo "=== hardening-check (any \"no\" fails)"
unpacked=$work/unpacked
dpkg-deb --extract "$package" "$unpacked"
# Each of the last two checks looks for one architecture's mark: control flow
# integrity for amd64's, branch protection (Debian 13's tool) for arm64's; the
# other architecture's is skipped. A binary gets amd64's mark only when every
# object it is linked from has it, and the C start files (Scrt1.o) of Debian
# 12 and 13 do not, so there no program can pass and that check is skipped too.
skip=()
architecture=$(dpkg-architecture -qDEB_HOST_ARCH)
startFileNotes=$(readelf -n "$(g++ -print-file-name=Scrt1.o)")
if [ "$architecture" != amd64 ] || [[ $startFileNotes != *"x86 feature: IBT, SHSTK"* ]]; then
    echo "(control flow integrity not checked: not amd64, or its Scrt1.o is unmarked here)"
    skip+=(--nocfprotection)
fi
options=$(hardening-check --help 2>&1 || true)
if [ "$architecture" != arm64 ] && [[ $options == *--nobranchprotection* ]]; then
    echo "(branch protection not checked: an arm64 mark, and this is $architecture)"
    skip+=(--nobranchprotection)
fi
hardening-check "${skip[@]}" "$unpacked/usr/bin/scooter-viewer" | tee build/package/hardening.log
if grep ': no' build/package/hardening.log | grep -q -v '(ignored)$'; then
    echo "hardening-check found a protection missing" >&2
    exit 1
fi

echo "=== the manual page (man --warnings is silent)"
warnings=$(man --warnings -l "$unpacked/usr/share/man/man1/scooter-viewer.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "$warnings"; exit 1; }

echo "=== AppStream: the metainfo validates, and composes to one component with icons"
metainfo=("$unpacked"/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ] ||
    { echo "the package installs no single metainfo file" >&2; exit 1; }
# Errors fail appstreamcli itself; warnings are failed on here.
# AppStream 1.0 (Debian 13) warns that there is no home page: the project has
# none yet, and that warning alone is let through.
appstreamcli validate --pedantic --no-net "${metainfo[0]}" >build/package/appstream.log 2>&1 ||
    true
cat build/package/appstream.log
if grep -E '^[EW]: ' build/package/appstream.log | grep -q -v ': url-homepage-missing$'; then
    echo "appstreamcli found warnings" >&2
    exit 1
fi
composed=$work/composed
appstreamcli compose --no-net --origin=scooter-viewer --result-root="$composed" "$unpacked" \
    >"$work/compose.log" 2>&1 || { cat "$work/compose.log"; exit 1; }
catalog=$(find "$composed" -name 'scooter-viewer.xml.gz')
components=$(zcat "$catalog" | grep -c '<component ' || true)
icons=$(zcat "$catalog" | grep -c '<icon type="cached"' || true)
iconFiles=$(find "$composed" -path '*/icons/*' -name '*.png' | wc -l)
echo "catalog: $components component, $icons cached icons, $iconFiles icon files"
if [ "$components" -ne 1 ] || [ "$icons" -eq 0 ] || [ "$iconFiles" -ne "$icons" ]; then
    cat "$work/compose.log"
    zcat "$catalog"
    echo "the composed catalog is not one component with its icons" >&2
    exit 1
fi

echo "=== installed with apt-get"
if dpkg-query -W -f='${Status}' scooter-viewer 2>/dev/null | grep -q 'ok installed'; then
    echo "scooter-viewer is installed already; remove it first, so that it is left as found" >&2
    exit 1
fi
installedHere=true
asRoot env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$package" >/dev/null
page=$(MANWIDTH=80 man -P cat scooter-viewer 2>&1)
[[ $page == *"interactive 3D viewer of an animated kick scooter"* ]] || { echo "$page"; exit 1; }
echo "man scooter-viewer shows the page"

echo "=== the desktop entry: its program and icon are the package's, and started through it the window has its class"
startXvfb 9>&-
checkDesktopEntry /usr/share/applications/scooter-viewer.desktop 9>&-

echo "=== the installed viewer opened and quit"
openAndQuit /usr/bin/scooter-viewer 9>&-

echo "=== the program tests against the installed viewer, as a distribution tests it"
scripts/install-packages.sh tests
configureAndBuild programtests 9>&-
SCOOTER_VIEWER=/usr/bin/scooter-viewer ctest --preset programtests 9>&-
