#!/bin/sh
# Installs what building, running and testing the program needs on Debian 12.
# Usage: scripts/install-deps.sh [run|test|artwork] [--list]
#   run     - what building and starting the program needs (default)
#   test    - additionally Xvfb, the window managers the tests run under (openbox,
#             xfwm4, mutter, kwin_x11, marco, weston with Xwayland), Qt's GTK3
#             theme plugin (what a GNOME-like session loads), the desktops' usual
#             window frame themes (a desktop machine has them, and the window
#             managers pick them up), the GTK desktops'
#             settings daemons, the Wayland sessions' compositors (mutter and
#             kwin_wayland) with what drives them (python3-dbus for mutter's
#             remote desktop, the fake-input protocol and libwayland for kwin's
#             input client), benchmarks, fuzzing and packaging tools (the
#             Debian package's build, its package tests and the comparison
#             of two builds)
#   artwork - what the scripts that draw the icon and the About picture need
#   --list  - prints the profile's packages, one a line, and installs nothing
set -eu

profile="${1:-run}"

run_pkgs="build-essential cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libfontconfig-dev \
qt6-translations-l10n libgl-dev libxcb1-dev fonts-paratype"
test_pkgs="$run_pkgs xvfb xauth openbox xdotool x11-utils x11-xserver-utils imagemagick \
strace xclip libgtest-dev libbenchmark-dev clang clang-format libclang-rt-14-dev libx11-dev python3 \
desktop-file-utils appstream dpkg-dev lintian fakeroot file debhelper autopkgtest diffoscope-minimal \
dbus dbus-x11 at-spi2-core python3-pyatspi \
wmctrl python3-xlib xfwm4 xfconf mutter gsettings-desktop-schemas kwin-x11 kwin-style-breeze \
marco mate-settings-daemon-common weston xwayland qt6-wayland qt6-gtk-platformtheme \
orca python3-speechd python3-gi gir1.2-gtk-3.0 gir1.2-wnck-3.0 speech-dispatcher \
speech-dispatcher-espeak-ng speech-dispatcher-audio-plugins espeak-ng libasound2 libasound2-data \
mate-themes breeze kde-style-breeze gnome-themes-extra adwaita-icon-theme \
xfce4-settings mate-settings-daemon gnome-settings-daemon \
kwin-wayland plasma-wayland-protocols libwayland-dev libwayland-bin python3-dbus"
artwork_pkgs="librsvg2-bin imagemagick file"

case "$profile" in
    run) pkgs="$run_pkgs" ;;
    test) pkgs="$test_pkgs" ;;
    artwork) pkgs="$artwork_pkgs" ;;
    *) echo "usage: $0 [run|test|artwork]" >&2; exit 2 ;;
esac

if [ "${2:-}" = "--list" ]; then
    printf '%s\n' $pkgs
    exit 0
fi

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
