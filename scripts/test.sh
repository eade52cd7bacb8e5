#!/bin/sh
# Installs what is missing, builds everything and runs every test:
#   1. the normal build: unit, window, real-X, soak and packaging tests (the
#      Debian package built twice with dpkg-buildpackage and compared,
#      lintian, and as root its package tests with autopkgtest);
#   2. the address and undefined-behaviour sanitizer build: the same tests
#      but packaging, with the leak checker on;
#   3. the libFuzzer targets, each for a bounded time.
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
jobs="$(nproc 2>/dev/null || echo 2)"
# The real-X tests run one at a time (they share a lock); two tests at once
# keep the machine free enough that the window managers answer in time.
test_jobs=2

echo "== normal build"
cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$test_jobs"

echo "== sanitizer build"
cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$test_jobs" -E '^package_'

echo "== fuzzing"
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs" --target fuzz_quiz fuzz_picture \
    leakcheck_dynamic_tls leakcheck_tls_module
ctest --preset fuzz
