#!/bin/sh
# Installs what is missing, builds the program and starts it.
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
cmake --preset run >/dev/null
cmake --build --preset run

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "multiplication-drill: no graphical display (DISPLAY is not set); start it from a desktop session." >&2
    exit 1
fi
exec build-run/quiz/multiplication-drill
