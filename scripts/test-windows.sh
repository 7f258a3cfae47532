#!/usr/bin/env bash
# Builds the Windows program (scripts/build-windows.sh) and checks what a
# Windows user gets, under Wine on a private desktop (scripts/common.sh's
# startDesktop), in stages:
#   1. the same bytes again: scripts/build-windows.sh, run alone as a user
#      runs it, here and again in another folder (a fresh clone of the
#      commit, or from a release tarball a copy of its files), gives the same
#      exe, zip and installer;
#   2. the viewer's own tests, built for Windows, and every program test
#      program against the Windows program (its window's icon, against the
#      .ico, among them);
#   3. the zip: unpacked, the program opens and quits, writing nothing on a
#      normal start; typed at cmd's prompt, cmd does not wait for it, and its
#      README's start /wait waits for it and gives its status; typed at cmd's
#      prompt on a terminal, a drag writes its trace lines there;
#   4. the installer: a silent install; the Start-menu entry and the Finish
#      page's command opened as a user opens them; the installed exe as
#      Windows reads it (a windowed program, its version information agreeing
#      with the project and the list of installed programs); a reinstall into
#      another folder and one in place, each of which leaves a file of the
#      user's own in the earlier folder; the uninstaller, which leaves nothing
#      else;
#   5. nothing written into the user's home by the check's processes.
# Stages 2 to 5 run as processes of the check's own (see runUnderWine): with
# a home, caches and a session bus of their own and, where a mount namespace
# can be made, in one where the user's home is that private home, so that
# whatever they write into it is seen and nothing else is. The Wine prefix,
# build/windows-wine, is booted once and then reused. No Wine process and no
# X server is left behind, whatever happens.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
source scripts/readme.sh

checkDir=$PWD/build/windows-check
mkdir -p "$checkDir"
# The home of the check's processes under Wine.
privateHome=$checkDir/home
wineprefix=$PWD/build/windows-wine

# --- 1. The same bytes again -------------------------------------------------

windowsFiles=(scooter-viewer.exe scooter-viewer-*-win64.zip scooter-viewer-*-win64-setup.exe)

# Builds as a user does, with scripts/build-windows.sh alone in FOLDER: it
# is given no SOURCE_DATE_EPOCH, whatever this check's caller set.
buildAsUser() { # FOLDER
    (cd "$1" && env -u SOURCE_DATE_EPOCH scripts/build-windows.sh)
}

# Puts the sources built here into FOLDER: a fresh clone of the commit, or in
# a release tarball's folder, which has no .git, a copy of its files with
# their times (the build takes its time stamps from them there).
copySources() { # FOLDER
    rm -rf "$1"
    if [ -e .git ]; then
        git clone --quiet --no-hardlinks "$PWD" "$1"
        git -C "$1" checkout --quiet --detach "$builtCommit"
        [ -z "$(git status --porcelain --untracked-files=no)" ] ||
            echo "this worktree has uncommitted changes: the clone builds the last commit without them"
    else
        mkdir -p "$1"
        tar -c --exclude=./build . | tar -x -C "$1"
    fi
}

# Builds the same sources again in another folder, as a user does, reusing
# the toolkit, and fails unless that gives the same exe, zip and installer,
# naming each that differs (diffoscope's account of it goes to the log).
buildAgainElsewhere() {
    local again=$checkDir/again
    copySources "$again"
    mkdir -p "$again/build"
    ln -s "$PWD/build/windows-toolkit" "$again/build/windows-toolkit"
    buildAsUser "$again" >"$checkDir/again-build.log" 2>&1 || {
        tail -n 20 "$checkDir/again-build.log" >&2
        return 1
    }
    local pattern file different=() built
    for pattern in "${windowsFiles[@]}"; do
        # shellcheck disable=SC2086 # the pattern, matched there
        file=$(cd build/windows && echo $pattern)
        for built in "build/windows/$file" "$again/build/windows/$file"; do
            echo "$(sha256sum <"$built" | cut -d ' ' -f 1)  ${built#"$PWD/"}"
        done
        if ! cmp -s "build/windows/$file" "$again/build/windows/$file"; then
            different+=("$file")
            diffoscope "build/windows/$file" "$again/build/windows/$file" \
                >"$checkDir/diffoscope-$file.txt" 2>&1 || true
        fi
    done
    if [ ${#different[@]} -gt 0 ]; then
        local name
        for name in "${different[@]}"; do
            echo "two builds of the same sources differ in $name (diffoscope:" \
                "$checkDir/diffoscope-$name.txt):" >&2
            head -n 30 "$checkDir/diffoscope-$name.txt" >&2
        done
        return 1
    fi
    echo "both builds gave the same ${#windowsFiles[@]} files"
}

# --- 2. Tests under Wine -------------------------------------------------------

# The program tests, built for Linux.
buildProgramTests() {
    scripts/install-packages.sh tests
    configureAndBuild programtests >/dev/null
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

# The viewer's own tests, built for Windows, in a window of their own; then
# each program test program, built for Linux, against the Windows program,
# which they run through Wine themselves, its name ending in .exe.
testsUnderWine() {
    wine build/windows/viewer_tests.exe >"$checkDir/viewer_tests.log" 2>&1 || {
        cat "$checkDir/viewer_tests.log"
        return 1
    }
    echo "viewer_tests.exe: $(grep -E '^\[  PASSED  \]' "$checkDir/viewer_tests.log")"
    local program name failed=0
    for program in build/programtests/tests/program_*tests; do
        name=$(basename "$program")
        if SCOOTER_VIEWER="$PWD/build/windows/scooter-viewer.exe" \
            "$program" >"$checkDir/$name.log" 2>&1; then
            grep -E '^\[  (PASSED|SKIPPED) ' "$checkDir/$name.log" | sed "s/^/$name: /"
        else
            cat "$checkDir/$name.log"
            failed=1
        fi
    done
    return $failed
}

# q and Esc again on a server with no window manager, where Wine 8 once
# waited two seconds for one before the program could end; the desktop is
# started again after.
quitOnBareServer() {
    startXvfb
    SCOOTER_VIEWER="$PWD/build/windows/scooter-viewer.exe" build/programtests/tests/program_tests \
        --gtest_filter='Keys/QuitTest.*' >"$checkDir/quit-bare.log" 2>&1 || {
        cat "$checkDir/quit-bare.log"
        return 1
    }
    echo "on a bare X server: $(grep -E '^\[  PASSED  \]' "$checkDir/quit-bare.log")"
    startDesktop
}

# --- 3. The zip ----------------------------------------------------------------

# Unpacks the zip, opens its program and quits it; a normal start writes
# nothing, on either stream.
checkZip() {
    rm -rf "$checkDir/zip"
    unzip -q build/windows/scooter-viewer-*-win64.zip -d "$checkDir/zip"
    ls "$checkDir"/zip/*/
    openAndQuit --output "$checkDir/zip.output" --errors "$checkDir/zip.error" \
        wine "$(echo "$checkDir"/zip/*/scooter-viewer.exe)"
    local stream
    for stream in output error; do
        if [ -s "$checkDir/zip.$stream" ]; then
            echo "a normal start wrote to standard $stream (WINEDEBUG=$WINEDEBUG):" >&2
            head -n 20 "$checkDir/zip.$stream" >&2
            return 1
        fi
    done
    echo "nothing on standard output or standard error (WINEDEBUG=$WINEDEBUG)"
}

# The README.txt's command that waits for the viewer and gives its exit
# status, run as written in cmd in the unpacked folder: cmd must still wait
# once the window is open, and end with the viewer's status, 0, after a real
# q (start /wait sets cmd's ERRORLEVEL to the program's exit code).
waitThroughStart() {
    local folder command
    folder=$(echo "$checkDir"/zip/*/)
    command=$(tr -d '\r' <"$folder/README.txt" | sed -n 's/.*, run: \(start \/wait .*\)$/\1/p')
    [ -n "$command" ] || {
        echo "$folder/README.txt gives no \"run: start /wait ...\" command" >&2
        return 1
    }
    echo "$command"
    (cd "$folder" && exec wine cmd /c "$command") >"$checkDir/startwait.output" 2>&1 &
    local shell=$! status=0
    waitForViewerWindow "$shell" || {
        echo "cmd running \"$command\" ended before the viewer's window appeared:" \
            "$(tr -d '\r' <"$checkDir/startwait.output")" >&2
        return 1
    }
    kill -0 "$shell" 2>/dev/null || {
        echo "cmd did not wait for the viewer: \"$command\" ended with its window open" >&2
        return 1
    }
    if ! quitViewerWindow "$viewerWindow" || ! waitFor 60 "\"$command\" did not end after the viewer's q" \
        ended "$shell"; then
        kill "$shell" 2>/dev/null
        return 1
    fi
    wait "$shell" || status=$?
    echo "cmd ended with status $status"
    [ "$status" -eq 0 ] || {
        echo "\"$command\" ended with status $status after q, not 0:" \
            "$(tr -d '\r' <"$checkDir/startwait.output")" >&2
        return 1
    }
}

# The process of this Wine prefix that runs scooter-viewer.exe, by its file
# name alone (as typed in cmd) or by its path, not start.exe's; fails when
# there is none.
viewerOfPrefix() {
    local pid
    for pid in $(pgrep -f '(^|\\)scooter-viewer\.exe *$'); do
        grep -q -x -F "WINEPREFIX=$WINEPREFIX" < <(tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ") &&
            echo "$pid" && return
    done
    return 1
}

# The program typed by its file name at the prompt of an interactive cmd in
# the unpacked folder, as a user types it: cmd does not wait for it, so once
# its window is open a line typed next (an echo) runs while the window stays
# open, and exit ends cmd with the viewer still running; then a real q ends
# the viewer. Lines are typed one at a time, each after what it follows has
# happened: Wine's cmd, reading a pipe, lost the lines after the first of
# those sent at once.
promptComesBack() {
    local folder command=scooter-viewer.exe marker='cmd is back at its prompt'
    folder=$(echo "$checkDir"/zip/*/)
    local typed=$checkDir/prompt.input output=$checkDir/prompt.output
    rm -f "$typed"
    mkfifo "$typed"
    (cd "$folder" && exec wine cmd) <"$typed" >"$output" 2>&1 &
    local shell=$! keyboard viewer
    exec {keyboard}>"$typed"
    typeLine() { printf '%s\r\n' "$1" >&"$keyboard"; }
    cmdSaid() { tr -d '\r' <"$output"; }
    windowStillOpen() {
        local window=$viewerWindow
        waitForViewerWindow && [ "$viewerWindow" = "$window" ]
    }
    echo "$command"
    typeLine "$command"
    waitForViewerWindow "$shell" || {
        echo "no viewer's window after \"$command\" was typed in cmd; cmd's output: $(cmdSaid)" >&2
        return 1
    }
    viewer=$(viewerOfPrefix) || {
        echo "no scooter-viewer.exe runs in this Wine prefix, though its window is open" >&2
        return 1
    }
    typeLine "echo $marker"
    local silent="cmd did not come back to its prompt while the viewer ran: \"echo $marker\","
    silent+=" typed after \"$command\" once the viewer's window was open, printed nothing"
    waitFor 30 "$silent" grep -q -F "$marker" "$output" || {
        echo "cmd's output: $(cmdSaid)" >&2
        return 1
    }
    windowStillOpen || {
        echo "the viewer's window had closed when cmd came back to its prompt" >&2
        return 1
    }
    typeLine exit
    waitFor 30 "cmd did not end on exit" ended "$shell" || return 1
    exec {keyboard}>&-
    windowStillOpen || {
        echo "the viewer's window closed when cmd ended" >&2
        return 1
    }
    echo "cmd came back to its prompt and ended, the viewer's window open"
    quitViewerWindow "$viewerWindow" && waitFor 60 "the viewer did not end after q" ended "$viewer"
}

# cmd on a terminal of its own, as a user has it: tmux gives it a
# pseudo-terminal, on which Wine makes cmd's console, and what the user reads
# is tmux's screen (Wine's console draws on the terminal with cursor moves:
# a space may be one, and a long line wraps at the terminal's width). The
# server's socket is in a folder of mktemp's, whose short path fits a
# socket's.
terminalDir=
terminal() { tmux -f /dev/null -S "$terminalDir/socket" "$@"; }
startTerminal() { # FOLDER COMMAND...
    terminalDir=$(mktemp -d)
    terminal new-session -d -x 200 -y 50 -c "$@"
}
typeInTerminal() { terminal send-keys -l "$1" && terminal send-keys Enter; }
# The screen and what scrolled off it, each wrapped line whole.
terminalScreen() { terminal capture-pane -p -J -S -; }
stopTerminal() {
    [ -z "$terminalDir" ] || terminal kill-server 2>/dev/null || true
    rm -rf "$terminalDir"
    terminalDir=
}

# Whether the terminal's last line is a prompt of cmd's: what is typed
# before cmd's console is made is lost.
promptShown() { terminalScreen | sed '/^$/d' | tail -n 1 | grep -q '>$'; }

# Whether each of the lines given shows whole on the terminal's screen, a
# prompt before it aside (the viewer writes where cmd's cursor is).
terminalShows() { # LINES
    local line shown
    shown=$(terminalScreen | sed 's/^.*>//')
    while IFS= read -r line; do
        grep -q -x -F -- "$line" <<<"$shown" || return
    done <<<"$1"
}

# The program typed by its file name at the prompt of an interactive cmd on a
# terminal, in the unpacked folder, once the prompt shows: a drag in its
# window with real input writes the drag's trace lines on that terminal,
# through cmd's console. Wine 8 hands the viewer cmd's console handles as its
# standard ones (measured: its output a character device, the console its
# own already), so it does not take the path to AttachConsole, for a program
# handed none. Then a real q ends the viewer, and exit ends cmd. (Typed while
# the viewer ran, exit ended it too within 0.2 s, on Wine 8: the viewer is a
# Unix process of the terminal's session and foreground group, which the
# terminal hangs up as cmd, their leader, ends.)
traceOnTerminal() {
    local folder command=scooter-viewer.exe shell viewer traced
    folder=$(echo "$checkDir"/zip/*/)
    startTerminal "$folder" wine cmd
    shell=$(terminal display-message -p '#{pane_pid}')
    terminalSaid() {
        echo "the terminal shows:"
        terminalScreen | sed '/^$/d'
    }
    waitFor 30 "cmd showed no prompt on its terminal" promptShown || {
        terminalSaid >&2
        return 1
    }
    echo "$command"
    typeInTerminal "$command"
    waitForViewerWindow || {
        echo "no viewer's window after \"$command\" was typed in cmd on a terminal" >&2
        terminalSaid >&2
        return 1
    }
    viewer=$(viewerOfPrefix) || {
        echo "no scooter-viewer.exe runs in this Wine prefix, though its window is open" >&2
        return 1
    }
    echo "a drag in the viewer's window, which writes:"
    traced=$(SCOOTER_VIEWER="$folder/scooter-viewer.exe" "$desktopControl" drag "$viewerWindow") ||
        return
    echo "$traced"
    waitFor 30 "the drag's trace lines are not on cmd's terminal" terminalShows "$traced" || {
        terminalSaid >&2
        return 1
    }
    echo "they are on cmd's terminal"
    quitViewerWindow "$viewerWindow" && waitFor 60 "the viewer did not end after q" ended "$viewer" &&
        typeInTerminal exit && waitFor 30 "cmd on its terminal did not end on exit" ended "$shell" &&
        stopTerminal
}

# --- 4. The installer ----------------------------------------------------------

displayName='Scooter Viewer'
drive=$wineprefix/drive_c
defaultFolder='C:\Program Files\Scooter Viewer'
uninstallKey="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$displayName"
vendorKey='HKLM\Software\The scooter-viewer authors'
startMenuFolder="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/$displayName"

# A Unix path for a Windows one on drive C:.
# shellcheck disable=SC1003 # a backslash, not a quote
unixPath() { echo "$drive/$(echo "${1#C:\\}" | tr '\\' /)"; }

# A registry value's text, or nothing when it is missing; NAME empty for the
# key's default value.
registryValue() { # KEY NAME
    local which=(/ve)
    [ -z "$2" ] || which=(/v "$2")
    wine reg query "$1" "${which[@]}" 2>/dev/null | tr -d '\r' | sed -n 's/.*    REG_SZ    //p'
}

# The folder the installed program is in, as its own key says.
installedFolder() { registryValue "$vendorKey\\$displayName" ''; }

# A file of the user's own, such as a note saved in the program's folder: an
# install, a reinstall and the uninstaller remove only what the installer put
# there, so it stays.
usersFile='my notes.txt'
usersText="the user's own words"

saveUsersFile() { # FOLDER
    printf '%s\r\n' "$usersText" >"$(unixPath "$1")/$usersFile"
    echo "saved $1\\$usersFile"
}

usersFileKept() { # FOLDER
    local file
    file="$(unixPath "$1")/$usersFile"
    if [ ! -f "$file" ]; then
        echo "the user's own file $1\\$usersFile is gone: more was removed than the" \
            "installer had put there" >&2
        return 1
    fi
    if [ "$(tr -d '\r' <"$file")" != "$usersText" ]; then
        echo "the user's own file $1\\$usersFile was changed: $(tr -d '\r' <"$file")" >&2
        return 1
    fi
    echo "$1\\$usersFile is still there, as the user saved it"
}

# The user takes the files away, and the folders they were left in.
removeUsersFiles() {
    local folder
    for folder in "$defaultFolder" "$otherFolder"; do
        rm -f "$(unixPath "$folder")/$usersFile"
        [ ! -d "$(unixPath "$folder")" ] || rmdir "$(unixPath "$folder")"
    done
}

# What an install leaves: the program's folders (the user's file aside, and a
# folder that holds nothing else), its keys (in the list of installed
# programs, and its own) and its Start-menu folder, one line each.
installedParts() {
    local folder files key
    for folder in "$defaultFolder" "$otherFolder"; do
        [ -e "$(unixPath "$folder")" ] || continue
        # Listed in one order whatever the user's locale.
        files=$(cd "$(unixPath "$folder")" && LC_ALL=C && for file in *; do
            [ "$file" = "$usersFile" ] || printf ' %s' "$file"
        done)
        [ -z "$files" ] || echo "files: $folder:$files"
    done
    for key in "$uninstallKey" "$vendorKey"; do
        ! wine reg query "$key" >/dev/null 2>&1 || echo "registry: $key"
    done
    [ ! -e "$startMenuFolder" ] || echo "Start menu: $(cd "$startMenuFolder" && echo *)"
}

# The README's unattended commands: the installer's options, silently into
# the default folder and into another one (with /D= as a user types it: last,
# unquoted), and the uninstaller's, typed in the program's folder.
readmeUnattended() {
    local section
    section=$(readmeSection "### On Windows")
    readmeSilent=$(readmeCommand "installer's silent option" '^/S$' "$section") &&
        readmeSilentInto=$(readmeCommand "installer's silent install into a folder" '^/S /D=' \
            "$section") &&
        readmeUninstall=$(readmeCommand "uninstaller's silent command" '^Uninstall\.exe /S$' \
            "$section") || return
    otherFolder=${readmeSilentInto#/S /D=}
    echo "README.md: the installer with \"$readmeSilent\" or \"$readmeSilentInto\";" \
        "\"$readmeUninstall\" in the program's folder"
}

# Runs the installer as a user types its name and OPTIONS in cmd in the
# folder it was saved to, and fails unless the program is then in the folder
# /D= names (else the default one) with its uninstaller, its keys name that
# folder and its Start-menu entry is there, and no other folder of it is
# left. cmd /c waits for the installer, as a batch file's cmd would (Wine's
# cmd, measured: it waited for the viewer's window until killed).
installSilently() { # OPTIONS
    local folder=$defaultFolder parts installer
    [[ $1 != *" /D="* ]] || folder=${1#*/D=}
    installer=$(echo build/windows/scooter-viewer-*-win64-setup.exe)
    echo "${installer##*/} $1"
    (cd build/windows && wine cmd /c "${installer##*/} $1")
    parts=$(installedParts)
    echo "$parts"
    local wanted=("files: $folder: LICENSE.txt README.txt Uninstall.exe scooter-viewer.exe"
        "registry: $uninstallKey" "registry: $vendorKey"
        "Start menu: $displayName.lnk Uninstall.lnk") line
    for line in "${wanted[@]}"; do
        grep -q -x -F "$line" <<<"$parts" || {
            echo "after the install, missing: $line" >&2
            return 1
        }
    done
    if [ "$(wc -l <<<"$parts")" -ne ${#wanted[@]} ]; then
        echo "after the install into $folder, an earlier install is left:" >&2
        grep -v -x -F "${wanted[@]/#/-e}" <<<"$parts" >&2 || true
        return 1
    fi
    if [ "$(installedFolder)" != "$folder" ]; then
        echo "the program's key names $(installedFolder), not $folder" >&2
        return 1
    fi
}

# Opens a file as the Windows shell opens it for a user (wine start hands it
# to ShellExecuteEx), then follows the viewer it started until that ends:
# start returns once the program has started, and start /wait does not wait
# for one started through a shortcut (Wine 8). Says what the viewer runs.
openThroughShell() { # WINDOWS-PATH
    wine start "$1" || return
    local pid
    pid=$(viewerOfPrefix) || {
        echo "no scooter-viewer.exe runs in this Wine prefix after the shell opened $1" >&2
        return 1
    }
    echo "the shell started $(tr '\0' ' ' <"/proc/$pid/cmdline" | sed 's/ *$//')"
    tail --pid="$pid" -f /dev/null
}

# Opens FILE through the shell, quits the viewer it opens, and fails unless
# that viewer is the installed program. NAME names the logs.
openInstalledProgramThrough() { # NAME FILE
    echo "$2"
    openAndQuit --output "$checkDir/$1.output" --errors "$checkDir/$1.error" \
        openThroughShell "$2" || {
        cat "$checkDir/$1.output" "$checkDir/$1.error" >&2
        return 1
    }
    cat "$checkDir/$1.output"
    local program
    program="$(installedFolder)\scooter-viewer.exe"
    grep -q -x -F "the shell started $program" "$checkDir/$1.output" || {
        echo "opening $2 ran another program than the installed $program" >&2
        return 1
    }
}

# Opens the Start-menu entry as a user does.
openStartMenuEntry() {
    openInstalledProgramThrough startmenu "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\$(
        registryValue "$vendorKey\\$displayName" 'Start Menu Folder')\\$displayName.lnk"
}

# Runs the command the installer's Finish page runs, read from the installer's
# own project with the folder the installed program's key names.
openFinishPageCommand() {
    local command
    command=$(sed -n 's/^!define MUI_FINISHPAGE_RUN "\(.*\)"$/\1/p' \
        build/windows/_CPack_Packages/win64/NSIS/project.nsi)
    [ -n "$command" ] || {
        echo "the installer's project has no Finish-page command (MUI_FINISHPAGE_RUN)" >&2
        return 1
    }
    openInstalledProgramThrough finishpage "${command//\$INSTDIR/"$(installedFolder)"}"
}

# Reads the installed exe as Windows does: its subsystem (a windowed program
# opens no console window), and its version information, which Explorer shows,
# against the project (CMakeLists.txt's version and description, LICENSE's
# copyright line) and the list of installed programs.
checkExeAsWindowsReadsIt() {
    local exe folder
    folder=$(installedFolder)
    exe=$(unixPath "$folder\\scooter-viewer.exe")
    local subsystem
    subsystem=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^Subsystem[[:space:]]*//p')
    echo "subsystem: $subsystem"
    [[ $subsystem == *"(Windows GUI)" ]] || {
        echo "scooter-viewer.exe is not a windowed (GUI) program: its subsystem is $subsystem" >&2
        return 1
    }
    local resources version numbers description copyright holder
    resources=$(x86_64-w64-mingw32-windres --input "$exe" --output-format rc | tr -d '\r')
    version=$(sed -n 's/^project(.* VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)
    numbers="${version//./, }, 0"
    description=$(sed -n 's/^project(.* DESCRIPTION "\([^"]*\)".*/\1/p' CMakeLists.txt)
    copyright=$(grep -m 1 '^Copyright ' LICENSE)
    # shellcheck disable=SC2001 # a pattern
    holder=$(sed 's/^Copyright ([cC]) [0-9, -]* //' <<<"$copyright")
    value() { sed -n "s/^ *VALUE \"$1\", \"\(.*\)\"\$/\1/p" <<<"$resources"; }
    fixed() { sed -n "s/^ *$1 //p" <<<"$resources"; }
    local failed=0
    expect() { # WHAT, WHAT IT SAYS, WHAT IT SHOULD SAY, WHENCE
        if [ "$2" = "$3" ]; then
            echo "$1: $2"
        else
            echo "scooter-viewer.exe's $1 is \"$2\", $4 \"$3\"" >&2
            failed=1
        fi
    }
    expect FILEVERSION "$(fixed FILEVERSION)" "$numbers" "CMakeLists.txt's version gives"
    expect PRODUCTVERSION "$(fixed PRODUCTVERSION)" "$numbers" "CMakeLists.txt's version gives"
    expect FileVersion "$(value FileVersion)" "$version" "CMakeLists.txt's version is"
    expect ProductVersion "$(value ProductVersion)" "$version" "CMakeLists.txt's version is"
    expect DisplayVersion "$(registryValue "$uninstallKey" DisplayVersion)" "$version" \
        "(in the list of installed programs) CMakeLists.txt's version is"
    expect LegalCopyright "$(value LegalCopyright)" "$copyright" "LICENSE's copyright line is"
    expect CompanyName "$(value CompanyName)" "$holder" "LICENSE's copyright holder is"
    expect Publisher "$(registryValue "$uninstallKey" Publisher)" "$holder" \
        "(in the list of installed programs) LICENSE's copyright holder is"
    expect ProductName "$(value ProductName)" "$(registryValue "$uninstallKey" DisplayName)" \
        "the list of installed programs names it"
    expect FileDescription "$(value FileDescription)" "$(registryValue "$uninstallKey" DisplayName)" \
        "the list of installed programs names it"
    expect Comments "$(value Comments)" "$description" "CMakeLists.txt's description is"
    expect OriginalFilename "$(value OriginalFilename)" scooter-viewer.exe "its file name is"
    expect InternalName "$(value InternalName)" scooter-viewer "its file name gives"
    return $failed
}

nothingInstalled() { [ -z "$(installedParts)" ]; }

uninstallSilently() {
    # The uninstaller copies itself away and runs from there, so it is
    # waited for by what it removes.
    (cd "$(unixPath "$(installedFolder)")" && wine cmd /c "$readmeUninstall")
    waitFor 30 "" nothingInstalled || {
        echo "the uninstaller left: $(installedParts)" >&2
        return 1
    }
    echo "nothing left in either folder, the registry or the Start menu"
}

# --- 5. The user's home --------------------------------------------------------

# Runs stages 2 to 5 (this script, --under-wine) as processes of the check's
# own: with a home (HOME, and the XDG folders in it), caches and a session
# bus of their own, so that nothing of theirs goes into the user's home and
# no client of theirs autolaunches a bus (D-Bus writes the address of one it
# autolaunches into ~/.dbus/session-bus). Where bwrap can make a mount
# namespace, each home of the user's, HOME and the one the password database
# gives (where Mesa looks), is the private home in it, with the project's
# folder bound back in at its place should it lie in one: whatever those
# processes write into the user's home, by any path, lands in the private
# home, and what other programs write into the real one meanwhile is not
# seen.
runUnderWine() {
    rm -rf "$privateHome" "$checkDir/cache"
    mkdir -p "$privateHome" "$checkDir/cache"
    local project home homes=() namespace=(bwrap --dev-bind / /)
    project=$(pwd -P)
    for home in "${HOME:-}" "$(getent passwd "$(id -u)" | cut -d : -f 6)"; do
        home=$(realpath -e "$home" 2>/dev/null) || continue
        [ -d "$home" ] || continue
        # A home that is /, the project's folder or a folder in it is left as
        # it is: hiding it would hide the project's files too.
        case $home/ in // | "$project"/*) continue ;; esac
        [ ${#homes[@]} -eq 0 ] || [ "$home" != "${homes[0]}" ] || continue
        homes+=("$home")
        namespace+=(--bind "$privateHome" "$home")
    done
    namespace+=(--bind "$project" "$project" --)
    if [ ${#homes[@]} -gt 0 ] && ! "${namespace[@]}" true 2>"$checkDir/bwrap.log"; then
        echo "no mount namespace ($(head -n 1 "$checkDir/bwrap.log")): the check's processes" \
            "have a home of their own, but what they write into ${homes[*]} by its full path" \
            "or through the password database goes unseen"
        homes=()
    fi
    [ ${#homes[@]} -gt 0 ] || namespace=()
    export HOME=$privateHome XDG_CONFIG_HOME=$privateHome/.config \
        XDG_DATA_HOME=$privateHome/.local/share XDG_STATE_HOME=$privateHome/.local/state
    # Caches (Mesa's shaders, openbox's log, fontconfig's) go here.
    export XDG_CACHE_HOME=$checkDir/cache
    exec "${namespace[@]}" dbus-run-session -- "$PWD/scripts/test-windows.sh" --under-wine "${homes[@]}"
}

# Fails if the check's processes left a file in their home: one that a run of
# theirs would have left in the user's home, or, in the mount namespace, one
# they wrote into it by any path. (The folders bwrap made there, to bind the
# project's folder in, are folders only.)
checkPrivateHome() {
    local written home="their home, $privateHome"
    [ ${#seenHomes[@]} -eq 0 ] || home="the user's home (${seenHomes[*]}), which was $privateHome to them"
    written=$(cd "$privateHome" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
    if [ -n "$written" ]; then
        echo "the check's processes wrote into $home:" >&2
        head -n 20 <<<"$written" >&2
        return 1
    fi
    echo "the check's processes wrote nothing into $home"
}

# Stages 2 to 5, in the environment runUnderWine makes.
underWine() {
    export WINEPREFIX=$wineprefix WINEARCH=win64
    # Wine's own diagnostics off, so that standard error carries only what the
    # program writes there.
    export WINEDEBUG=-all
    # No Mono or Gecko (the prefix would offer to download them), and no
    # winemenubuilder, which would copy the prefix's Start menu into the
    # user's desktop menus.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    trap cleanUp EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    step startDesktop
    step bootPrefix
    step testsUnderWine
    step quitOnBareServer
    step checkZip
    step waitThroughStart
    step promptComesBack
    step traceOnTerminal
    step readmeUnattended
    step installSilently "$readmeSilent"
    step openStartMenuEntry
    step openFinishPageCommand
    step checkExeAsWindowsReadsIt
    step saveUsersFile "$defaultFolder"
    step installSilently "$readmeSilentInto"
    step usersFileKept "$defaultFolder"
    step openStartMenuEntry
    step saveUsersFile "$otherFolder"
    step installSilently "$readmeSilentInto"
    step usersFileKept "$otherFolder"
    step openStartMenuEntry
    step uninstallSilently
    step usersFileKept "$otherFolder"
    step removeUsersFiles
    cleanUp
    step checkPrivateHome
    echo "Windows build checked under Wine: $(wine --version)"
}

cleanUp() {
    # wineserver -k ends every Wine process of this prefix, and only those.
    [ ! -d "$WINEPREFIX" ] || wineserver -k 2>/dev/null || true
    stopTerminal
    stopXvfb
}

# -------------------------------------------------------------------------------

case ${1:-} in
"") ;;
--under-wine)
    shift
    # The user's homes the private home stands in for, in a mount namespace.
    seenHomes=("$@")
    underWine
    exit
    ;;
*)
    echo "usage: $0" >&2
    exit 2
    ;;
esac
# In a clone, the commit built here, which the second build takes: fixed
# now, so that a commit made while the check runs does not change it.
[ ! -e .git ] || builtCommit=$(git rev-parse HEAD)
step buildAsUser .
step buildAgainElsewhere
step buildProgramTests
echo "Wine: $(wine --version)"
runUnderWine
