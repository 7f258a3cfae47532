#!/bin/sh
# Starts or stops the X server the GL tests draw on: a private Xvfb on a free
# display, so that the tests never touch the user's desktop.
#   xvfb.sh start DIR [WIDTHxHEIGHT[xDEPTH]]   writes the display name to
#                            DIR/display once it is ready (screen 1280x1024x24)
#   xvfb.sh stop DIR
set -eu
dir=$2
screen=${3:-1280x1024}
case $screen in *x*x*) ;; *) screen=${screen}x24 ;; esac
case $1 in
start)
    mkdir -p "$dir"
    rm -f "$dir/display" "$dir/number"
    # -displayfd picks a free display and writes its number once the server
    # accepts connections.
    setsid Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$screen" \
        3>"$dir/number" </dev/null >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/pid"
    tries=0
    until [ -s "$dir/number" ] && grep -q '^[0-9]' "$dir/number"; do
        tries=$((tries + 1))
        if [ $tries -gt 200 ] || ! kill -0 "$(cat "$dir/pid")" 2>/dev/null; then
            echo "Xvfb did not start:" >&2
            cat "$dir/xvfb.log" >&2
            exit 1
        fi
        sleep 0.05
    done
    echo ":$(head -n 1 "$dir/number")" >"$dir/display"
    echo "Xvfb on $(cat "$dir/display")"
    ;;
stop)
    if [ -f "$dir/pid" ]; then
        kill "$(cat "$dir/pid")" 2>/dev/null || true
        rm -f "$dir/pid" "$dir/display" "$dir/number"
    fi
    ;;
esac
