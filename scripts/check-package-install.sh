# The package check's third stage: the package $package installed with
# apt-get, and the installed viewer used as a user of a desktop uses it:
# through its desktop entry, and opened and quit. Sourced by
# scripts/check-package.sh, whose clean-up removes the package again.

installWithDesktopEntry() {
    if dpkg-query -W -f='${Status}' scooter-viewer 2>/dev/null | grep -q 'ok installed'; then
        echo "scooter-viewer is installed already; remove it first, so that it is left as found" >&2
        return 1
    fi
    installedHere=true
    asRoot env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$package" >/dev/null
    local page
    page=$(MANWIDTH=80 man -P cat scooter-viewer 2>&1)
    [[ $page == *"interactive 3D viewer of an animated kick scooter"* ]] ||
        { echo "$page"; return 1; }
    echo "man scooter-viewer shows the page"

    echo "--- the desktop entry: its program and icon are the package's, and started" \
        "through it the window has its class"
    startXvfb 9>&-
    checkDesktopEntry /usr/share/applications/scooter-viewer.desktop 9>&-

    echo "--- the installed viewer opened and quit"
    openAndQuit /usr/bin/scooter-viewer 9>&-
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
    local files exec program icon iconPattern
    files=$(dpkg-query -L scooter-viewer)
    exec=$(field Exec)
    program=${exec%% *}
    [[ $program == /* ]] ||
        program=$(PATH=/usr/local/bin:/usr/bin:/bin command -v "$program" || true)
    if ! grep -q -x -F "$program" <<<"$files"; then
        echo "Exec=$exec runs ${program:-nothing found}, which the package does not install" >&2
        return 1
    fi
    icon=$(field Icon)
    iconPattern="^/usr/share/(icons/hicolor/[^/]+/apps|pixmaps)/$icon\.(png|svg|xpm)\$"
    if [[ $icon == /* ]]; then
        grep -q -x -F "$icon" <<<"$files" || { echo "Icon=$icon: not in the package" >&2; return 1; }
    elif ! grep -q -E "$iconPattern" <<<"$files"; then
        echo "Icon=$icon: the package installs no icon of that name" >&2
        return 1
    fi
    echo "Exec=$exec runs $program, Icon=$icon is" \
        "$(grep -c -E "/$icon\.(png|svg|xpm)\$" <<<"$files") files of the package"
    launchThroughEntry "$entry" "$(field StartupWMClass)"
}

# Starts the viewer through the entry as a desktop does, checks its window's
# class against WM_CLASS and quits it with q. gio hands the viewer over to
# init and ends at once, and the window names no process (no _NET_WM_PID), so
# the viewer is followed by its window alone.
launchThroughEntry() { # ENTRY WM_CLASS
    gio launch "$1" >/dev/null
    local classHint status=0
    waitForViewerWindow || { echo "started through the entry, the viewer opened no window" >&2; return 1; }
    classHint=$(xprop -id "$viewerWindow" WM_CLASS)
    echo "the window started through the entry has $classHint"
    # WM_CLASS holds the instance name, then the class: desktops match the class.
    if [[ $classHint != *", \"$2\"" ]]; then
        echo "its class is not the entry's StartupWMClass=$2" >&2
        status=1
    fi
    quitViewerWindow "$viewerWindow" || return 1
    echo "and it quit on q"
    return $status
}
