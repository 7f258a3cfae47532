#!/usr/bin/env bash
# Builds the Windows program (scripts/build-windows.sh) and checks, under Wine
# on a private Xvfb with a window manager (openbox, set up by
# scripts/openbox-rc.xml), what a Windows user gets: the viewer's own tests
# and the program tests, the zip (unpack, open, quit) and the installer
# (silent install, open the installed program, quit, silent uninstall,
# nothing left behind). The Wine prefix, build/windows-wine, is booted once
# and then reused. No Wine process and no X server is left behind, whatever
# happens.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

title='Velmora, Ivo Tarquel, 318466'
checkDir=$PWD/build/windows-check
export WINEPREFIX=$PWD/build/windows-wine WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko: the prefix would otherwise offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Runs a step and says how long it took.
timed() {
    local name=$1 start
    shift
    start=$(date +%s%N)
    "$@"
    printf '%-44s %6.1f s\n' "$name:" "$((($(date +%s%N) - start) / 1000000))e-3"
}

openboxPid=
cleanUp() {
    # wineserver -k ends every Wine process of this prefix, and only those.
    [ ! -d "$WINEPREFIX" ] || wineserver -k 2>/dev/null || true
    [ -z "$openboxPid" ] || kill "$openboxPid" 2>/dev/null || true
    stopXvfb
}
trap cleanUp EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

startDesktop() {
    startXvfb
    # Given by a relative path, the settings were not taken (the storm saw
    # openbox's default bindings at work), so the path is a full one.
    setsid openbox --sm-disable --config-file "$PWD/scripts/openbox-rc.xml" </dev/null \
        >"$checkDir/openbox.log" 2>&1 &
    openboxPid=$!
    # openbox is ready once it has taken the screen's window manager selection.
    local tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        tries=$((tries + 1))
        if [ $tries -gt 200 ] || ! kill -0 "$openboxPid" 2>/dev/null; then
            echo "openbox did not start:" >&2
            cat "$checkDir/openbox.log" >&2
            return 1
        fi
        sleep 0.05
    done
}

# A prefix whose boot did not finish is made anew.
bootPrefix() {
    if [ ! -f "$WINEPREFIX/booted" ]; then
        rm -rf "$WINEPREFIX"
        wineboot --init >"$checkDir/wineboot.log" 2>&1
        wineserver -w
        touch "$WINEPREFIX/booted"
    fi
}

# Runs the Windows program given (a Unix path, or a Windows one for wine),
# waits for its window, quits it with a real q key as a person would, and
# fails unless it then ends with status 0.
openAndQuitUnderWine() {
    wine "$1" >"$checkDir/viewer.out" 2>"$checkDir/viewer.err" &
    local viewer=$! window status=0
    window=$(timeout 60 xdotool search --sync --name "^$title\$" | head -n 1) || {
        echo "no window from $1" >&2
        return 1
    }
    # Keys go to the focused window: it is activated as a click would, once
    # the window manager has taken it on.
    local tries=0
    until xprop -id "$window" _NET_WM_DESKTOP 2>/dev/null | grep -q '= '; do
        tries=$((tries + 1))
        [ $tries -le 200 ] || {
            echo "the window manager did not take on the window of $1" >&2
            return 1
        }
        sleep 0.05
    done
    xdotool windowactivate --sync "$window" key q
    timeout 30 tail --pid="$viewer" -f /dev/null || {
        echo "$1 did not quit on q" >&2
        return 1
    }
    wait "$viewer" || status=$?
    echo "$1 opened its window and quit with status $status"
    [ "$status" -eq 0 ]
}

checkZip() {
    rm -rf "$checkDir/zip"
    unzip -q build/windows/scooter-viewer-*-win64.zip -d "$checkDir/zip"
    ls "$checkDir"/zip/*/
    openAndQuitUnderWine "$(echo "$checkDir"/zip/*/scooter-viewer.exe)"
}

installDir="$WINEPREFIX/drive_c/Program Files/Scooter Viewer"
uninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Scooter Viewer'
vendorKey='HKLM\Software\The scooter-viewer authors'
startMenu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Scooter Viewer"

# What the installer left: the program's folder, its keys (in the list of
# installed programs, and its own) and its Start-menu folder, one line each.
installedParts() {
    [ ! -e "$installDir" ] || echo "files: $(cd "$installDir" && echo *)"
    local key
    for key in "$uninstallKey" "$vendorKey"; do
        ! wine reg query "$key" >/dev/null 2>&1 || echo "registry: $key"
    done
    [ ! -e "$startMenu" ] || echo "Start menu: $(cd "$startMenu" && echo *)"
}

installSilently() {
    wine build/windows/scooter-viewer-*-win64-setup.exe /S
    local parts
    parts=$(installedParts)
    echo "$parts"
    [ -f "$installDir/scooter-viewer.exe" ] && [ -f "$installDir/Uninstall.exe" ] &&
        grep -q '^registry' <<<"$parts" && [ -f "$startMenu/Scooter Viewer.lnk" ] || {
        echo "the installer did not install it all" >&2
        return 1
    }
}

uninstallSilently() {
    # The uninstaller copies itself away and runs from there, so it is
    # waited for by what it removes.
    wine "$installDir/Uninstall.exe" /S
    local tries=0 parts
    until parts=$(installedParts) && [ -z "$parts" ]; do
        tries=$((tries + 1))
        if [ $tries -gt 300 ]; then
            echo "the uninstaller left: $parts" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "nothing left in Program Files, the registry or the Start menu"
}

# The viewer's own tests, built for Windows, in a window of their own; then
# the program tests, built for Linux, against the Windows program.
testsUnderWine() {
    wine build/windows/viewer_tests.exe >"$checkDir/viewer_tests.log" 2>&1 || {
        cat "$checkDir/viewer_tests.log"
        return 1
    }
    grep -E '^\[  PASSED  \]' "$checkDir/viewer_tests.log"
    scripts/install-packages.sh tests
    configureAndBuild programtests >/dev/null
    SCOOTER_VIEWER="wine $PWD/build/windows/scooter-viewer.exe" \
        build/programtests/tests/program_tests >"$checkDir/program_tests.log" 2>&1 || {
        cat "$checkDir/program_tests.log"
        return 1
    }
    grep -E '^\[  (PASSED|SKIPPED) ' "$checkDir/program_tests.log"
}

mkdir -p "$checkDir"
timed "build (scripts/build-windows.sh)" scripts/build-windows.sh
timed "private X server and window manager" startDesktop
timed "Wine prefix (booted once, then reused)" bootPrefix
timed "tests under Wine" testsUnderWine
timed "zip: unpack, open, quit" checkZip
timed "installer: silent install" installSilently
timed "installed program: open, quit" openAndQuitUnderWine \
    'C:\Program Files\Scooter Viewer\scooter-viewer.exe'
timed "installer: silent uninstall" uninstallSilently
echo "Windows build checked under Wine: $(wine --version)"
