#!/bin/sh
# Installs every Debian package Tenvik needs to build, test and run.
# Idempotent and quiet when everything is already there.
set -e

PACKAGES="cmake ninja-build g++ pkg-config \
qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-translations-l10n \
libgl-dev libgtest-dev libbenchmark-dev clang libclang-rt-14-dev poppler-utils \
xvfb xauth xdotool x11-utils xdg-utils xdg-user-dirs fonts-dejavu-core \
dbus-x11 at-spi2-core python3-pyatspi gir1.2-atspi-2.0 \
libqt6sql6 libqt6sql6-sqlite libqt6sql6-ibase firebird3.0-server-core firebird-dev \
desktop-file-utils shared-mime-info dpkg-dev file libxcb1-dev lintian"
# The look under a dark desktop theme and on a small screen with a window
# manager's frame (tests/x11).
PACKAGES="$PACKAGES qt6ct openbox"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
