#!/usr/bin/env bash
# Makes the release tarball of the current commit as a maintainer does
# (scripts/make-release.sh, in a fresh clone), then takes it as a user and as
# a distribution do:
# - checks its sum and unpacks it with the commands README.md gives for it,
#   read from the README, so that a wrong command there fails here;
# - checks that every member sits in scooter-viewer-X.Y.Z/ with the mode the
#   commit's tree gives it (no group or other write);
# - runs the README's test command there (the whole suite), its set-up
#   command that opens the viewer, the format check and the pictures' script
#   (twice, for the same files), and its commands that install from source,
#   undo that, and build as a packager does;
# - builds a plain Debian package from it (dh with CMake, the tests on) as a
#   user made for the purpose and removed again, and fails if the build left
#   anything in that user's home, where Mesa's shader cache would go.
#   check-release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
source scripts/readme.sh
if [ ! -e .git ]; then
    echo "Not a git work tree: the release is made from a clone of one." >&2
    exit 1
fi
scripts/install-packages.sh release

work=$(mktemp -d)

# The user databases, and the copies of their last state that useradd and
# userdel leave beside them (passwd- and the like): all are kept before the
# builder is made; the copies are put back once it is removed, and the
# databases must then be as they were.
userDatabases=(/etc/passwd /etc/group /etc/shadow /etc/gshadow)
saveUserDatabases() {
    mkdir "$work/etc"
    local file
    for file in "${userDatabases[@]}"; do
        asRoot cp -p "$file" "$work/etc/"
        [ ! -e "$file-" ] || asRoot cp -p "$file-" "$work/etc/"
    done
}
restoreUserDatabases() {
    local file name
    for file in "${userDatabases[@]}"; do
        name=${file##*/}
        if [ -e "$work/etc/$name-" ]; then
            asRoot cp -p "$work/etc/$name-" "$file-"
        else
            asRoot rm -f "$file-"
        fi
        asRoot cmp -s "$work/etc/$name" "$file" ||
            echo "$file is not as it was before the builder was made" >&2
    done
}

builder=
builderGone() { ! ps -u "$builder" >/dev/null; }
cleanUp() {
    if [ -n "$builder" ]; then
        # Whatever of the build still runs (an X server, after an interrupt)
        # is ended first: a user who runs a process cannot be removed.
        local pids
        mapfile -t pids < <(ps -o pid= -u "$builder" || true)
        [ ${#pids[@]} -eq 0 ] || asRoot kill "${pids[@]}" 2>/dev/null || true
        waitFor 5 "" builderGone || true
        # userdel mentions the mail spool the user never had.
        if asRoot userdel --remove "$builder" 2>/dev/null; then
            restoreUserDatabases
        else
            echo "The user $builder could not be removed: userdel --remove $builder" >&2
        fi
    fi
    asRoot rm -rf "$work"
}
trap cleanUp EXIT

# The tarball as make-release.sh makes it, from a clone of this commit: a
# release is cut from a clean tree. Tags are left behind, as they have no part
# in the tarball.
makeTarball() {
    git clone --quiet --no-tags --no-checkout . "$work/clone"
    git -C "$work/clone" checkout --quiet --detach "$(git rev-parse HEAD)"
    (cd "$work/clone" && scripts/make-release.sh)
    version=$(sh "$work/clone/tests/docs/sameversion.sh" "$work/clone")
    name=scooter-viewer-$version
    mkdir "$work/download"
    cp "$work/clone/build/release/$name.tar.gz" "$work/clone/build/release/$name.tar.gz.sha256" \
        "$work/download"
    tarball=$work/download/$name.tar.gz
}

# The README's paragraph on release tarballs (the one that checks a sum with
# sha256sum -c), its code spans one a line; and its test command, the first
# code line that runs scripts/run-tests.sh as it is.
readReadme() {
    local paragraph
    paragraph=$(awk 'BEGIN { RS = "" } /sha256sum -c/ { gsub(/\n/, " "); print; exit }' \
        "$work/clone/README.md")
    sumCommand=$(readmeCommand "command that checks the tarball's sum" '^sha256sum -c ' "$paragraph")
    unpackCommand=$(readmeCommand "command that unpacks the tarball" '^tar x' "$paragraph")
    testCommand=$(readmeCommand "test command" '^scripts/run-tests\.sh$' \
        "$(sed -n '/^    /p' "$work/clone/README.md")")
    echo "README.md: $sumCommand, then $unpackCommand; tests: $testCommand"
}

# Runs the README's commands in the folder the tarball was downloaded to, and
# fails unless they end in the tarball's folder.
unpackAsReadme() {
    (cd "$work/download" && eval "$sumCommand")
    if ! source=$(cd "$work/download" && eval "$unpackCommand" >&2 && pwd); then
        echo "The README's \"$unpackCommand\" fails on $name.tar.gz; the tarball holds:" >&2
        tar -tzf "$tarball" | awk 'NR <= 5' >&2
        return 1
    fi
    if [ "$source" != "$work/download/$name" ]; then
        echo "The README's \"$unpackCommand\" ends in ${source#"$work/download/"}, not in $name" >&2
        return 1
    fi
    echo "unpacked in $name/"
}

# Every member of the tarball against the commit's tree: the same paths, each
# under $name/, and the same modes, as ls shows them (folders drwxr-xr-x).
checkMembers() {
    local expected=$work/members.expected actual=$work/members.actual
    {
        echo "drwxr-xr-x $name/"
        git -C "$work/clone" -c core.quotePath=false ls-tree -r -t HEAD | awk -v prefix="$name/" '
            BEGIN {
                FS = "\t"
                shown["040000"] = "drwxr-xr-x"
                shown["100644"] = "-rw-r--r--"
                shown["100755"] = "-rwxr-xr-x"
                shown["120000"] = "lrwxrwxrwx"
            }
            {
                split($1, head, " ")
                print shown[head[1]] " " prefix $2 (head[1] == "040000" ? "/" : "")
            }'
    } | sort -k 2 >"$expected"
    # tar -tv: mode, owner, size, date, time, path (and " -> target" for a link).
    tar -tvzf "$tarball" | awk '{
        mode = $1
        sub(/^[^ ]+ +[^ ]+ +[^ ]+ +[^ ]+ +[^ ]+ +/, "")
        sub(/ -> .*/, "")
        print mode " " $0
    }' | sort -k 2 >"$actual"
    local outside
    outside=$(awk -v prefix="$name/" 'index($2, prefix) != 1 { print $2 }' "$actual")
    if [ -n "$outside" ]; then
        echo "$name.tar.gz: $(wc -l <<<"$outside") members are not in $name/, such as:" >&2
        head -n 5 <<<"$outside" >&2
        return 1
    fi
    local differences
    differences=$(awk '
        NR == FNR { wanted[$2] = $1; next }
        !($2 in wanted) { print $2 ": in the tarball, not in the commit"; next }
        wanted[$2] != $1 {
            why = ""
            if (substr($1, 6, 1) == "w" || substr($1, 9, 1) == "w")
                why = " (group or others can write it)"
            print $2 ": " $1 " in the tarball, " wanted[$2] " in the commit" why
        }
        { delete wanted[$2] }
        END { for (path in wanted) print path ": in the commit, not in the tarball" }
        ' "$expected" "$actual" | sort)
    if [ -n "$differences" ]; then
        echo "$name.tar.gz differs from the commit's tree in $(wc -l <<<"$differences") members," \
            "such as:" >&2
        head -n 20 <<<"$differences" >&2
        return 1
    fi
    echo "$(wc -l <"$actual") members, all in $name/ with the modes of the commit's tree"
}

# A Debian maintainer's packaging of the release, as plain as dh allows: the
# CMake build system, the tests run by dh_auto_test, nothing else in rules.
# Its changelog entry has the release's time.
writeDebianFolder() { # FOLDER
    local debian=$1 stamp
    stamp=$(date -u -R -d "@$(stat -c %Y "$source/CMakeLists.txt")")
    mkdir -p "$debian/source"
    echo '3.0 (quilt)' >"$debian/source/format"
    cat >"$debian/changelog" <<EOF
scooter-viewer ($version-1) unstable; urgency=medium

  * Packaged from the release tarball.

 -- A Packager <packager@example.invalid>  $stamp
EOF
    cat >"$debian/control" <<EOF
Source: scooter-viewer
Section: graphics
Priority: optional
Maintainer: A Packager <packager@example.invalid>
Build-Depends: debhelper-compat (= 13), cmake, freeglut3-dev, libglu1-mesa-dev, libgl-dev,
 libx11-dev, libxmu-dev, libgtest-dev, libxtst-dev, libxdamage-dev, libxfixes-dev, xvfb, x11-utils,
 libgl1-mesa-dri
Standards-Version: 4.6.2
Rules-Requires-Root: no

Package: scooter-viewer
Architecture: any
Depends: \${shlibs:Depends}, \${misc:Depends}
Description: interactive 3D viewer of an animated kick scooter
 A lit kick scooter on a green slab, drawn with OpenGL, turned by dragging
 with the mouse.
EOF
    cp "$source/packaging/copyright" "$debian/copyright"
    printf '#!/usr/bin/make -f\n%%:\n\tdh $@ --buildsystem=cmake\n' >"$debian/rules"
    chmod 755 "$debian/rules"
}

# Builds the package with dpkg-buildpackage as a user of its own, whose home
# (from the password database, where Mesa looks, not $HOME, which debhelper
# moves) starts empty and must end so. That user unpacks the tarball, adds the
# debian folder and builds, on every core as sbuild does (DEB_BUILD_OPTIONS
# parallel, which dh_auto_test passes on to CTest).
buildDebianPackage() {
    local user=scooter-build-$$ home=$work/home skeleton=$work/skeleton
    mkdir "$skeleton"
    chmod 755 "$work"
    saveUserDatabases
    # No subordinate ids: they would be written to /etc/subuid and /etc/subgid.
    builder=$user
    asRoot useradd --home-dir "$home" --create-home --skel "$skeleton" --shell /bin/sh \
        --user-group -K SUB_UID_COUNT=0 -K SUB_GID_COUNT=0 "$user" || { builder= && return 1; }
    home=$(getent passwd "$builder" | cut -d : -f 6)
    writeDebianFolder "$work/debian"
    local build=$work/dpkg
    mkdir "$build"
    cp "$tarball" "$build"
    asRoot chown -R "$builder:" "$build"
    local status=0
    asRoot runuser -u "$builder" -- env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" \
        USER="$builder" LOGNAME="$builder" LANG=C.UTF-8 DEB_BUILD_OPTIONS="parallel=$(nproc)" \
        sh -c "cd '$build' && tar xzf '$name.tar.gz' && cp -R '$work/debian' '$name/' &&
            cd '$name' && dpkg-buildpackage -us -uc -b" >"$work/dpkg.log" 2>&1 || status=$?
    if [ $status -ne 0 ]; then
        tail -n 60 "$work/dpkg.log"
        echo "dpkg-buildpackage failed with status $status" >&2
        return 1
    fi
    local tested
    tested=$(grep -E 'tests passed, [0-9]+ tests failed out of [1-9]' "$work/dpkg.log" || true)
    if [ -z "$tested" ]; then
        echo "dh_auto_test ran no tests: its log has no CTest summary" >&2
        return 1
    fi
    echo "dh_auto_test: $tested"
    local package contents
    package=$(ls "$build"/scooter-viewer_"$version"-1_*.deb)
    dpkg-deb --field "$package" Package Version Depends
    contents=$(dpkg-deb --contents "$package")
    grep -q ' \./usr/bin/scooter-viewer$' <<<"$contents" ||
        { echo "${package##*/} holds no /usr/bin/scooter-viewer" >&2; return 1; }
    local left
    left=$(cd "$home" && find . -mindepth 1 | sort)
    if [ -n "$left" ]; then
        echo "The package build left $(wc -l <<<"$left") files and folders in the builder's" \
            "home ($home, from getent passwd), such as:" >&2
        head -n 20 <<<"$left" >&2
        return 1
    fi
    echo "the builder's home ($home) is as empty as before"
}

# The README's test command, in the unpacked folder.
runReadmeTests() {
    (cd "$source" && eval "$testCommand")
}

# The README's other commands that work in the unpacked folder as in a clone:
# the set-up command that opens the viewer, which q quits; the format check;
# and docs/take-pictures.sh, twice, which must make the same files both times
# (and, on the machine that made the README's pictures, those pictures).
runReadmeCommandsThere() {
    local first=$work/pictures
    startXvfb
    (cd "$source" && openAndQuit scripts/run-viewer.sh) || { stopXvfb; return 1; }
    stopXvfb
    (cd "$source" && scripts/check-format.sh) || return 1
    (cd "$source" && docs/take-pictures.sh) >"$work/pictures.log" 2>&1 ||
        { cat "$work/pictures.log"; echo "docs/take-pictures.sh failed" >&2; return 1; }
    mkdir "$first"
    cp "$source"/docs/scooter-*.png "$source"/docs/scooter-*.gif "$first"
    (cd "$source" && docs/take-pictures.sh) >"$work/pictures.log" 2>&1 ||
        { cat "$work/pictures.log"; echo "docs/take-pictures.sh failed the second time" >&2; return 1; }
    local picture same=true count=0
    for picture in "$first"/*; do
        count=$((count + 1))
        cmp -s "$picture" "$source/docs/${picture##*/}" ||
            { echo "docs/take-pictures.sh made docs/${picture##*/} differently the second time" >&2; return 1; }
        tar -xzOf "$tarball" "$name/docs/${picture##*/}" | cmp -s - "$picture" || same=false
    done
    echo "docs/take-pictures.sh made the same $count files twice;" \
        "$($same && echo "they are the README's pictures" || echo "here they differ from the README's pictures")"
}

# The README's "From source" commands, in the unpacked folder, as a user whose
# home is a new folder: the install into ~/.local, whose viewer must open and
# quit, and the command that undoes it, after which no file of it is left;
# then the packager's build, in a new copy, whose viewer must open and quit.
installFromSourceAsReadme() {
    local section
    section=$(readmeSection "### From source" "$source/README.md")
    local configure build install undo packagerConfigure packagerBuild
    configure=$(readmeCommand "command that configures the install" '^cmake --preset viewer ' "$section")
    build=$(readmeCommand "command that builds it" '^cmake --build --preset viewer$' "$section")
    install=$(readmeCommand "command that installs it" '^cmake --install build/viewer$' "$section")
    undo=$(readmeCommand "command that undoes the install" 'install_manifest\.txt$' "$section")
    packagerConfigure=$(readmeCommand "packager's configure command" '^cmake -S \. -B build ' "$section")
    packagerBuild=$(readmeCommand "packager's build command" '^cmake --build build$' "$section")
    local home=$work/from-source-home
    mkdir "$home"
    inHome() { (cd "$source" && HOME=$home bash -c "$1"); }
    { inHome "$configure" && inHome "$build" && inHome "$install"; } >"$work/from-source.log" 2>&1 ||
        { tail -n 30 "$work/from-source.log"; echo "the README's install from source failed" >&2; return 1; }
    startXvfb
    openAndQuit "$home/.local/bin/scooter-viewer" ||
        { stopXvfb; echo "the viewer installed from source did not open and quit" >&2; return 1; }
    echo "installed from source as the README says: $(cd "$home" && find . -type f | wc -l) files" \
        "in ~/.local; its viewer opened and quit on q"
    inHome "$undo" >"$work/undo.log" 2>&1 ||
        { stopXvfb; cat "$work/undo.log"; echo "the README's \"$undo\" failed" >&2; return 1; }
    local left
    left=$(cd "$home" && find . ! -type d)
    if [ -n "$left" ]; then
        stopXvfb
        echo "after the README's \"$undo\", files of the install are left:" \
            "$(tr '\n' ' ' <<<"$left")" >&2
        return 1
    fi
    echo "\"$undo\" left none of its files"
    # A packager starts from the tarball, not from a folder a user built in
    # (whose build/viewer is the viewer preset's).
    mkdir "$work/packager"
    tar -xzf "$tarball" -C "$work/packager"
    (cd "$work/packager/$name" && eval "$packagerConfigure" && eval "$packagerBuild") \
        >"$work/packager.log" 2>&1 ||
        { stopXvfb; tail -n 30 "$work/packager.log"; echo "the README's packager's build failed" >&2; return 1; }
    openAndQuit "$work/packager/$name/build/viewer/scooter-viewer" ||
        { stopXvfb; echo "the packager's build of the viewer did not open and quit" >&2; return 1; }
    stopXvfb
    echo "the packager's build, \"$packagerConfigure\" then \"$packagerBuild\", opened and quit"
}

step makeTarball
step readReadme
step checkMembers
step unpackAsReadme
step runReadmeTests
step runReadmeCommandsThere
step installFromSourceAsReadme
step buildDebianPackage
