#!/usr/bin/env bash
# Takes the README's pictures of the real viewer on a private X server:
#   docs/scooter-viewer.png        the opening view
#   docs/scooter-wireframe.png     the same after l
#   docs/scooter-animation.gif     the wheels turning and the column swinging
# Rerun it after a change to what the viewer shows.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh pictures
cmake --preset default -DBUILD_TESTING=OFF >/dev/null
cmake --build --preset default --target scooter-viewer -j "$(nproc)"

work=$(mktemp -d)
trap 'kill "$viewer" 2>/dev/null || true; tests/xvfb.sh stop "$work"; rm -rf "$work"' EXIT
tests/xvfb.sh start "$work" >/dev/null
export DISPLAY
DISPLAY=$(cat "$work/display")

build/default/viewer/scooter-viewer >/dev/null &
viewer=$!
window=$(xdotool search --sync --name '^Velmora, Ivo Tarquel, 318466$' | head -n 1)
# With no window manager the window opens partly off screen: put it on.
xdotool windowmove --sync "$window" 100 100
xdotool mousemove 300 300 # keyboard focus follows the pointer

capture() { xwd -silent -id "$window" -out "$1"; }

capture "$work/first.xwd"
xdotool key l
sleep 0.2
capture "$work/wireframe.xwd"
xdotool key f
sleep 0.2

# Back-to-back grabs of the running animation, played at 25 a second.
for frame in $(seq -w 0 59); do
    capture "$work/frame-$frame.xwd"
done
xdotool key q
wait "$viewer"

convert "$work/first.xwd" docs/scooter-viewer.png
convert "$work/wireframe.xwd" docs/scooter-wireframe.png
convert -delay 4 -loop 0 "$work"/frame-*.xwd -resize 300x300 -layers Optimize \
    docs/scooter-animation.gif
ls -l docs/scooter-viewer.png docs/scooter-wireframe.png docs/scooter-animation.gif
