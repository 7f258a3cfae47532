#!/usr/bin/env bash
# Builds the Debian package, installs it with apt-get, and checks that the
# installed viewer opens its window on a private X server and quits on q.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh package
cmake --preset default -DBUILD_TESTING=OFF >/dev/null
cmake --build --preset default -j "$(nproc)"
(cd build/default && cpack >/dev/null)
package=$(ls build/default/scooter-viewer_*.deb)
dpkg-deb --field "$package" Package Version Depends

asRoot=()
[ "$(id -u)" -eq 0 ] || asRoot=(sudo)
"${asRoot[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$package" >/dev/null
test -x /usr/bin/scooter-viewer
desktop-file-validate /usr/share/applications/scooter-viewer.desktop

xvfb=$(mktemp -d)
trap 'kill "$viewer" 2>/dev/null || true; tests/xvfb.sh stop "$xvfb"; rm -rf "$xvfb"' EXIT
tests/xvfb.sh start "$xvfb" >/dev/null
export DISPLAY
DISPLAY=$(cat "$xvfb/display")
/usr/bin/scooter-viewer >/dev/null &
viewer=$!
xdotool search --sync --name '^Velmora, Ivo Tarquel, 318466$' >/dev/null
xdotool mousemove 200 200 key q # real input through XTest; focus follows the pointer
status=0
wait "$viewer" || status=$?
echo "the installed viewer opened its window and quit with status $status"
[ "$status" -eq 0 ]
