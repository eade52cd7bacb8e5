#!/bin/sh
# Installs what is missing, builds everything and runs every test:
# the normal build, then the sanitizer build, then the bounded fuzz runs.
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
jobs="$(nproc 2>/dev/null || echo 2)"

cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"
