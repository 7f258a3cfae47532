#!/usr/bin/env bash
# Installs, with apt-get, whatever of the packages for one purpose is missing,
# on Debian 12 or 13.
#   install-packages.sh viewer   compiler, CMake, freeglut, GLU, GL, X11 and Xmu
#   install-packages.sh tests    the above, GoogleTest, Xvfb, XTest, xdotool and xprop
#   install-packages.sh clang    the above with clang++ and its sanitizer runtime
#   install-packages.sh bench    the tests', with Google Benchmark
#   install-packages.sh release  the tests', with debhelper and git for the release check
#   install-packages.sh format   clang-format and ShellCheck
#   install-packages.sh package  the viewer's, with what the package checks use
#   install-packages.sh pictures the tests', with what the README's pictures use
#   install-packages.sh chroot [TRIPLET]  what making a Debian chroot uses, and
#                                the host's cross compiler for TRIPLET (such as
#                                aarch64-linux-gnu) for one that runs under qemu
#   install-packages.sh windows  the MinGW-w64 cross compiler, NSIS, Wine and what
#                                fetching, checking, comparing and testing the
#                                Windows build use (bwrap and a session bus, for
#                                the check's processes under Wine)
#   install-packages.sh desktops the tests', with the window managers the program
#                                tests run under (scripts/check-desktops.sh): openbox,
#                                mutter, kwin (with its Breeze title bars) and xfwm4,
#                                and the session bus they are started on
#   install-packages.sh gnome    the tests', with GNOME on Wayland as check-gnome.sh runs it:
#                                mutter, Xwayland, a session bus and bwrap
set -euo pipefail

viewer=(g++ make cmake freeglut3-dev libglu1-mesa-dev libgl-dev libgl1-mesa-dri libx11-dev
    libxmu-dev)
tests=("${viewer[@]}" libgtest-dev xvfb libxtst-dev libxdamage-dev libxfixes-dev
    libbenchmark-dev xdotool x11-utils)
case ${1:-viewer} in
viewer) wanted=("${viewer[@]}") ;;
tests) wanted=("${tests[@]}") ;;
clang) wanted=("${tests[@]}" clang libclang-rt-dev) ;;
bench) wanted=("${tests[@]}") ;;
release) wanted=("${tests[@]}" debhelper git) ;;
format) wanted=(clang-format shellcheck git) ;;
package)
    wanted=("${viewer[@]}" dpkg-dev file xvfb xdotool x11-utils desktop-file-utils lintian
        devscripts man-db appstream appstream-compose librsvg2-common libglib2.0-bin git)
    ;;
pictures) wanted=("${tests[@]}" imagemagick) ;;
chroot) wanted=(debootstrap git qemu-user-static cmake make ${2:+"g++-$2"}) ;;
windows)
    wanted=(g++-mingw-w64-x86-64-posix mingw-w64-tools make cmake nsis wine wine64 dpkg-dev
        debian-keyring gpgv xz-utils unzip xvfb openbox git
        diffoscope-minimal bubblewrap dbus-daemon tmux)
    ;;
desktops)
    wanted=("${tests[@]}" openbox mutter kwin-x11 kwin-style-breeze xfwm4 dbus-daemon)
    ;;
gnome) wanted=("${tests[@]}" mutter xwayland dbus-daemon bubblewrap) ;;
*)
    echo "usage: $0 viewer|tests|clang|bench|release|format|package|pictures|chroot|windows|desktops|gnome" >&2
    exit 2
    ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

askForRoot() {
    echo "$1 As root, run:" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
}

# Another apt-get at work (a second script, an upgrade) is waited for, not failed on.
aptGet=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || askForRoot "Packages are missing, and there is no sudo."
    # With no terminal to ask for a password on, sudo must need none.
    [ -t 0 ] || sudo -n true 2>/dev/null ||
        askForRoot "Packages are missing, and sudo needs a password but has no terminal."
    # sudo drops most of the environment, so DEBIAN_FRONTEND goes through env.
    aptGet=(sudo "${aptGet[@]}")
fi
echo "Installing: ${missing[*]}"
if ! { "${aptGet[@]}" update -qq &&
    "${aptGet[@]}" install -y -qq --no-install-recommends "${missing[@]}"; }; then
    askForRoot "Installing failed."
fi
