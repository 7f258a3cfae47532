#!/usr/bin/env bash
# Measures what the README and the manual page say of the running viewer, on
# a private X server: the processor time it takes with its window shown and
# unmapped, that arguments are ignored, and how many drag steps an unread
# pipe takes before the viewer stops, and that q then waits for the reader.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
scripts/install-packages.sh package # Xvfb and xdotool, with the viewer's build
configureAndBuild viewer scooter-viewer
viewer=$PWD/build/viewer/viewer/scooter-viewer
work=$(mktemp -d)
pids=()
cleanUp() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    stopXvfb
    rm -rf "$work"
}
trap cleanUp EXIT
startXvfb

windowOf() { timeout 20 xdotool search --sync --classname '^scooter-viewer$' | head -n 1; }
# Cores busy: the process's processor time over five seconds.
coresBusy() {
    local before after
    before=$(awk '{ print $14 + $15 }' "/proc/$1/stat")
    sleep 5
    after=$(awk '{ print $14 + $15 }' "/proc/$1/stat")
    echo "scale=2; ($after - $before) / $(getconf CLK_TCK) / 5" | bc
}

"$viewer" --help >/dev/null &
pids+=($!)
window=$(windowOf)
echo "started with --help: the window opened"
echo "window shown: $(coresBusy "${pids[0]}") cores"
xdotool windowunmap "$window"
echo "window unmapped: $(coresBusy "${pids[0]}") cores"
kill "${pids[0]}"

# Each step is one pixel right or left with the button held: one trace line.
mkfifo "$work/pipe"
(
    "$viewer" >"$work/pipe"
    echo "$?" >"$work/status"
) &
pids+=($!)
exec 3<"$work/pipe" # opened, and never read
window=$(windowOf)
xdotool windowmove "$window" 0 0 mousemove 100 100 mousedown 1
steps=0
while [ "$steps" -lt 4000 ]; do
    xdotool mousemove 101 100 mousemove 100 100
    steps=$((steps + 2))
done
xdotool mouseup 1 mousemove 200 200 key q
sleep 3
if [ -e "$work/status" ]; then
    echo "after $steps drag steps into an unread pipe, q ended the viewer"
else
    echo "after $steps drag steps into an unread pipe the viewer waits: 3 s after q it still runs"
fi
exec 3<&- # the reader goes: the viewer's next write fails, and it carries on to q
sleep 1
echo "once the pipe's reader has gone: status $(cat "$work/status" 2>/dev/null || echo '(still running)')"
