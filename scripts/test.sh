#!/usr/bin/env bash
# Sets everything up and runs every test: unit, screen and terminal tests,
# once in a plain build and once under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/setup.sh build
scripts/setup.sh build-sanitize -DDEXLON_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

status=0
echo "== tests (plain build)"
ctest --test-dir build --output-on-failure -j "$jobs" || status=1
echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" || status=1
exit $status
