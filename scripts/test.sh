#!/usr/bin/env bash
# Sets everything up and runs every test: unit, screen and terminal tests,
# once in a plain build and once under AddressSanitizer and
# UndefinedBehaviorSanitizer; the unit and screen tests once more with
# char unsigned (a byte editor must not care which way char leans).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/setup.sh build
scripts/setup.sh build-sanitize -DDEXLON_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
scripts/setup.sh build-unsigned-char -DDEXLON_CHAR_SIGN=unsigned

status=0
echo "== tests (plain build)"
ctest --test-dir build --output-on-failure -j "$jobs" || status=1
echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" || status=1
echo "== unit and screen tests (char unsigned)"
ctest --test-dir build-unsigned-char --output-on-failure -j "$jobs" -LE terminal || status=1
exit $status
