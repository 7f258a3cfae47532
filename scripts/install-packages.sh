#!/usr/bin/env bash
# Installs, with apt-get, whatever of the packages for one purpose is missing.
#   install-packages.sh viewer   compiler, CMake, freeglut, GLU and Mesa
#   install-packages.sh tests    the above, GoogleTest, Xvfb, X11 and XTest
#   install-packages.sh clang    the above with clang++
#   install-packages.sh bench    the above with Google Benchmark
#   install-packages.sh package  the viewer's, with what packaging checks use
#   install-packages.sh pictures the tests', with what the README's pictures use
set -euo pipefail

viewer=(g++ make cmake freeglut3-dev libglu1-mesa-dev libgl-dev libgl1-mesa-dri)
tests=("${viewer[@]}" libgtest-dev xvfb libx11-dev libxtst-dev)
case ${1:-viewer} in
viewer) wanted=("${viewer[@]}") ;;
tests) wanted=("${tests[@]}") ;;
clang) wanted=("${tests[@]}" clang) ;;
bench) wanted=("${tests[@]}" libbenchmark-dev) ;;
package) wanted=("${viewer[@]}" dpkg-dev file xvfb xdotool desktop-file-utils) ;;
pictures) wanted=("${tests[@]}" xdotool x11-apps imagemagick) ;;
*)
    echo "usage: $0 viewer|tests|clang|bench|package|pictures" >&2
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

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    asRoot=()
else
    asRoot=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${asRoot[@]}" apt-get update -qq
"${asRoot[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
