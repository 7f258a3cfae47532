#!/usr/bin/env bash
# Checks the current commit in the settings a user's machine may have that
# the development machine has not, in a new Debian 12 minbase chroot
# (scripts/chroot.sh), so that this machine's own alternatives, users and
# locales stay as they are: the README's test command, run from a clone whose
# path has spaces by a user other than root, who installs the packages it
# needs through sudo without a password, with gawk as awk and dbus-x11
# installed, under umask 077 and in the de_DE.UTF-8 locale.
#   check-environments.sh   as root
# The whole suite runs, as the README's command runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
source scripts/chroot.sh
user=tester
clone="/home/$user/my projects/scooter viewer"

chooseChroot bookworm "$hostArch"
openChroot
stepContext="$name, environments"

# What a user's machine has that a minbase one has not: gawk (made awk
# explicitly, though its priority already makes it so), dbus-x11 and a German
# locale, and the user, whose sudo needs no password.
setUpMachine() {
    inChroot / apt-get -qq update
    inChroot / env DEBIAN_FRONTEND=noninteractive apt-get -qq install --no-install-recommends \
        sudo locales gawk dbus-x11 >/dev/null
    inChroot / update-alternatives --set awk /usr/bin/gawk
    echo 'de_DE.UTF-8 UTF-8' >"$root/etc/locale.gen"
    inChroot / locale-gen >/dev/null
    inChroot / useradd --create-home --shell /bin/bash "$user"
    echo "$user ALL=(ALL:ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
    chmod 440 "$root/etc/sudoers.d/$user"
}
step setUpMachine
# The user's own clone, made under the user's umask.
(umask 077 && cloneIntoChroot "$clone")
inChroot / chown -R "$user:" "/home/$user"

chrootEnvironment=(LANG=de_DE.UTF-8 USER="$user" LOGNAME="$user")
withUmask() { (umask "$1" && shift && "$@"); }
asUser() { withUmask 077 inChroot --user "$user" "$@"; }
echo "=== $stepContext: as $(asUser / id -un), and through sudo -n as" \
    "$(asUser / sudo -n id -un); awk is $(asUser / readlink -f /usr/bin/awk);" \
    "umask $(asUser / bash -c umask); the locale's decimal point:" \
    "'$(asUser / locale decimal_point)'; in '$clone'"
step asUser "$clone" scripts/run-tests.sh
