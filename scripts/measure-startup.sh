#!/bin/sh
# Start-up figures: the program against a bare Qt window of the same controls,
# interleaved in one run of the shared start-up probe (private Xvfb + openbox).
# Usage: scripts/measure-startup.sh [RUNS]   (default 15)
# Needs: scripts/install-deps.sh test; the probe itself lives in ../shared/tools
# or in $STARTUP_TOOLS.
set -eu
cd "$(dirname "$0")/.."
runs="${1:-15}"
tools="${STARTUP_TOOLS:-$(cd .. && pwd)/shared/tools}"
out=build/startup
[ -x "$tools/startup-probe" ] || { echo "start-up probe not found in $tools" >&2; exit 2; }

cmake --preset default >/dev/null
cmake --build --preset default --target multiplication-drill >/dev/null
mkdir -p "$out"
[ -x "$out/baseline-qt" ] || "$tools/build-baselines.sh" "$out" >/dev/null

"$tools/startup-probe" --wm -n "$runs" --settle-ms 2500 --close delete \
    -c "qt=$out/baseline-qt" \
    -c "drill=$(pwd)/build/quiz/multiplication-drill" \
    --json "$out/startup.json" | tee "$out/startup.txt"
