#!/bin/sh
# Fails when a C++ file of the project differs from what clang-format makes of it.
set -eu
cd "$(dirname "$0")/.."
status=0
for file in $(git ls-files '*.cpp' '*.h'); do
    if ! clang-format --dry-run --Werror "$file" 2>/dev/null; then
        echo "not formatted: $file (run clang-format -i $file)"
        status=1
    fi
done
exit $status
