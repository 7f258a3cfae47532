#!/usr/bin/env bash
# Builds the Debian package in build/package with Debian's hardening flags and
# checks it as Debian would: lintian, hardening-check, then an install with
# apt-get, the installed viewer opened on a private X server and quit with q,
# and the package removed again. The machine is left as it was found.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
scripts/install-packages.sh package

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

# Debian's own flags, with immediate binding (bindnow) and PIE on top.
buildFlag() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
CXXFLAGS="$(buildFlag CXXFLAGS) $(buildFlag CPPFLAGS)"
LDFLAGS=$(buildFlag LDFLAGS)
# Debian 13 adds stack clash and control flow protection to these; Debian 12
# does not, so they are added here where missing (the latter on amd64 only).
extraFlags=(-fstack-clash-protection)
[ "$(dpkg-architecture -qDEB_HOST_ARCH)" != amd64 ] || extraFlags+=(-fcf-protection)
for flag in "${extraFlags[@]}"; do
    [[ " $CXXFLAGS " == *" $flag "* ]] || CXXFLAGS+=" $flag"
done
export CXXFLAGS LDFLAGS
rm -rf build/package # flags are read at the first configure only
configureAndBuild package
(cd build/package && cpack -G DEB >/dev/null)
package=$(ls build/package/scooter-viewer_*.deb)
echo "=== $package"
dpkg-deb --field "$package" Package Version Depends

echo "=== lintian --pedantic (any E: or W: fails)"
TMPDIR=$work lintian --pedantic "$package" | tee build/package/lintian.log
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

echo "=== installed with apt-get, opened and quit"
if dpkg-query -W -f='${Status}' scooter-viewer 2>/dev/null | grep -q 'ok installed'; then
    echo "scooter-viewer is installed already; remove it first, so that it is left as found" >&2
    exit 1
fi
installedHere=true
asRoot env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$package" >/dev/null
desktop-file-validate /usr/share/applications/scooter-viewer.desktop
page=$(MANWIDTH=80 man -P cat scooter-viewer 2>&1)
[[ $page == *"interactive 3D viewer of an animated kick scooter"* ]] || { echo "$page"; exit 1; }
echo "man scooter-viewer shows the page"
startXvfb
openAndQuit /usr/bin/scooter-viewer
