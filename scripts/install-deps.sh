#!/bin/sh
# Installs what building, running and testing the program needs on Debian 12.
# Usage: scripts/install-deps.sh [run|test]
#   run  - what building and starting the program needs (default)
#   test - additionally Xvfb, a window manager, benchmarks, fuzzing and packaging tools
set -eu

profile="${1:-run}"

run_pkgs="cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libfontconfig-dev \
qt6-translations-l10n libgl-dev fonts-paratype"
test_pkgs="$run_pkgs xvfb xauth openbox xdotool x11-utils x11-xserver-utils imagemagick \
strace libgtest-dev libbenchmark-dev clang clang-format libclang-rt-14-dev libx11-dev python3 \
desktop-file-utils appstream dpkg-dev lintian fakeroot file \
dbus dbus-x11 at-spi2-core python3-pyatspi"

case "$profile" in
    run) pkgs="$run_pkgs" ;;
    test) pkgs="$test_pkgs" ;;
    *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=""
for p in $pkgs; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi

echo "Installing:$missing"
$SUDO apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
