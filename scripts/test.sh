#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite.
# --sanitize: the same under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
scripts/build.sh "$@"
dir=build
[[ "${1:-}" == "--sanitize" ]] && dir=build-asan
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The unit suites once; the tests under real display servers (label e2e) up
# to three times each, since a machine busy elsewhere can hold a nested
# server or a window manager past a test's patience. A test that fails all
# three times fails the run.
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" -LE e2e
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" -L e2e --repeat until-pass:3
