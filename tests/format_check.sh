#!/bin/sh
# Fails when a C++ file of the project differs from what clang-format makes of it.
set -eu
cd "$(dirname "$0")/.."
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    files=$(git ls-files '*.cpp' '*.h')
else
    # A source tarball has no git: every C++ file outside the build trees.
    files=$(find . -path './build*' -prune -o -path './out' -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print)
fi
[ -n "$files" ] || { echo "no C++ files found in $(pwd)"; exit 1; }
status=0
for file in $files; do
    if ! clang-format --dry-run --Werror "$file" 2>/dev/null; then
        echo "not formatted: $file (run clang-format -i $file)"
        status=1
    fi
done
exit $status
