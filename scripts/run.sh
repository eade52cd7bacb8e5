#!/bin/sh
# Installs what is missing, builds the program and starts it.
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
cmake --preset run >/dev/null
cmake --build --preset run

# Without a usable display the program says so in one line and exits with 1.
exec build-run/quiz/multiplication-drill
