#!/bin/sh
# Renders the application icon from its vector sources in resources/icon/:
#   mainicon.svg        the drawing, used for 22 px and up and for the scalable icon
#   mainicon-small.svg  the same drawing on a 16 px grid, used up to SMALL_MAX px
# and writes
#   resources/icon/mainicon.png                         32x32 RGBA, the window icon
#   resources/icon/hicolor/<N>x<N>/apps/$ICON_NAME.png  N in $SIZES, RGBA
#   resources/icon/hicolor/scalable/apps/$ICON_NAME.svg a copy of mainicon.svg
#
# Needs rsvg-convert and file (scripts/install-deps.sh artwork installs them).
# The generated files are committed, so building the program does not run this.
# Usage: scripts/make-icons.sh
set -eu

# The name the icon is installed under (hicolor/<N>x<N>/apps/$ICON_NAME.png).
ICON_NAME=drill
# The hicolor sizes, in pixels.
SIZES="16 22 24 32 48 64 128 256"
# Sizes up to this one are drawn from the small-size source. At 22 and 24 px the
# main drawing reads better than the 16 px grid scaled up, so only 16 px uses it.
SMALL_MAX=16
# The window icon's size.
WINDOW_ICON_SIZE=32

here=$(cd "$(dirname "$0")/.." && pwd)
icon_dir="$here/resources/icon"
main_svg="$icon_dir/mainicon.svg"
small_svg="$icon_dir/mainicon-small.svg"

"$here/scripts/install-deps.sh" artwork

for f in "$main_svg" "$small_svg"; do
    [ -f "$f" ] || { echo "missing source: $f" >&2; exit 1; }
done

# check_png FILE SIZE: the file is a SIZE x SIZE PNG, 8 bits per channel, RGBA.
check_png() {
    found=$(file -b "$1")
    case "$found" in
        "PNG image data, $2 x $2, 8-bit/color RGBA,"*) echo "  ${1#"$here"/}: $found" ;;
        *) echo "$1: $found; wanted a ${2}x${2} 8-bit RGBA PNG" >&2; exit 1 ;;
    esac
}

# render SIZE OUTPUT: draws the icon at SIZE px into OUTPUT.
render() {
    if [ "$1" -le "$SMALL_MAX" ]; then src="$small_svg"; else src="$main_svg"; fi
    mkdir -p "$(dirname "$2")"
    rsvg-convert --width "$1" --height "$1" --format png --output "$2" "$src"
    check_png "$2" "$1"
}

echo "Rendering the icon as '$ICON_NAME':"
render "$WINDOW_ICON_SIZE" "$icon_dir/mainicon.png"
for n in $SIZES; do
    render "$n" "$icon_dir/hicolor/${n}x${n}/apps/$ICON_NAME.png"
done
mkdir -p "$icon_dir/hicolor/scalable/apps"
cp "$main_svg" "$icon_dir/hicolor/scalable/apps/$ICON_NAME.svg"
echo "  resources/icon/hicolor/scalable/apps/$ICON_NAME.svg: copy of mainicon.svg"
