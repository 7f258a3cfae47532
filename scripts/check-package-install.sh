# The package check's third stage: the package $package installed with the
# README's command, and the installed viewer used as a user of a desktop uses
# it: through its desktop entry, and opened and quit. Sourced by
# scripts/check-package.sh, whose clean-up removes the package again with the
# README's command for that. It uses the package check's work, package and
# viewerWindow, and sets its readmeRemove and installedHere.
# shellcheck disable=SC2154,SC2034

# The README's commands that install and remove the package: its code line
# that installs the built package, and its code span that removes it.
readmePackageCommands() {
    local section
    section=$(readmeSection "### On Debian, as a package")
    readmeInstall=$(readmeCommand "command that installs the package" '^sudo apt-get install ' \
        "$section") &&
        readmeRemove=$(readmeCommand "command that removes the package" '^sudo apt-get remove ' \
            "$section")
}

packageInstalled() {
    dpkg-query -W -f='${Status}' scooter-viewer 2>/dev/null | grep -q 'ok installed'
}

# Runs a README command as written, in the project's folder, answering yes
# where apt-get asks, with no terminal to ask through. Root with no sudo (a
# container's) runs it without the word sudo, the nearest it can; and there
# apt-get waits, as a user would, while another program installs packages
# (told so through APT_CONFIG, which sudo would not pass on).
runAsWritten() { # COMMAND
    local command=$1 config=$work/apt.conf
    if [ "$(id -u)" -eq 0 ] && ! command -v sudo >/dev/null; then
        command=${command#sudo }
        echo "(no sudo here: run as root as \"$command\")"
    fi
    echo 'DPkg::Lock::Timeout "600";' >"$config"
    APT_CONFIG=$config DEBIAN_FRONTEND=noninteractive bash -c "$command" <<<"Y"
}

installWithDesktopEntry() {
    if packageInstalled; then
        echo "scooter-viewer is installed already; remove it first, so that it is left as found" >&2
        return 1
    fi
    readmePackageCommands
    [ "$(echo ./build/package/scooter-viewer_*.deb)" = "./$package" ] ||
        { echo "build/package holds other packages than $package" >&2; return 1; }
    installedHere=true
    runAsWritten "$readmeInstall" || { echo "the README's \"$readmeInstall\" failed" >&2; return 1; }
    echo "installed with the README's \"$readmeInstall\""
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
# init and ends at once, so the viewer is followed by its window alone.
launchThroughEntry() { # ENTRY WM_CLASS
    gio launch "$1" >/dev/null
    local classHint status=0
    waitForViewerWindow || { echo "started through the entry, the viewer opened no window" >&2; return 1; }
    classHint=$("$desktopControl" class "$viewerWindow")
    echo "the window started through the entry has the WM_CLASS $classHint"
    # WM_CLASS holds the instance name, then the class: desktops match the class.
    if [[ ${classHint#*/} != "$2" ]]; then
        echo "its class is not the entry's StartupWMClass=$2" >&2
        status=1
    fi
    quitViewerWindow "$viewerWindow" || return 1
    echo "and it quit on q"
    return $status
}
