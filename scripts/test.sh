#!/usr/bin/env bash
# Sets everything up and runs every test: unit, screen, terminal, manual page
# and install tests, once in a plain build, once under AddressSanitizer and
# UndefinedBehaviorSanitizer and once in a Release build with char unsigned
# (-O3 warns of what -O2 does not, and a byte editor must not care which way
# char leans); the unit and screen tests once more built by clang++, where it
# is installed, with the fuzz targets (libFuzzer) run for a few seconds
# each; the disk-layout tests once more built without The Sleuth Kit.
# Warnings are errors in every one of them. The random sessions of
# tests/chaos/ run in every build; the system tests (real devices and
# emulators, label system) in the plain build only; scripts/chaos.sh and scripts/fuzz.sh run
# them and the fuzz targets longer. It fails when it leaves new files in the
# tree.
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL limit the jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
strict=-DDEXLON_WERROR=ON
# A run leaves the tree as it found it: what it adds is named and fails it.
before=$(mktemp)
trap 'rm -f "$before"' EXIT
scripts/new_files.sh snapshot "$before"

scripts/setup.sh build $strict
scripts/setup.sh build-sanitize $strict -DDEXLON_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
scripts/setup.sh build-release $strict -DCMAKE_BUILD_TYPE=Release -DDEXLON_CHAR_SIGN=unsigned
# Without The Sleuth Kit (cheap: the program and the disk-layout tests only).
scripts/setup.sh --only dexlon build-notsk $strict -DDEXLON_TSK=OFF
scripts/setup.sh --only test_disklayout build-notsk $strict -DDEXLON_TSK=OFF
clang=false
if command -v clang++ >/dev/null; then
  clang=true
  scripts/setup.sh build-clang $strict -DCMAKE_CXX_COMPILER=clang++
  scripts/setup.sh build-fuzz $strict -DCMAKE_CXX_COMPILER=clang++ -DDEXLON_FUZZ=ON \
    -DBUILD_TESTING=OFF
fi

status=0
echo "== tests (plain build)"
ctest --no-tests=error --test-dir build --output-on-failure -j "$jobs" || status=1
echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --no-tests=error --test-dir build-sanitize --output-on-failure -j "$jobs" -LE system || status=1
echo "== tests (Release, char unsigned)"
ctest --no-tests=error --test-dir build-release --output-on-failure -j "$jobs" -LE system || status=1
echo "== disk-layout tests (built without The Sleuth Kit)"
ctest --no-tests=error --test-dir build-notsk --output-on-failure -j "$jobs" -R '^disklayout\.' || status=1
if $clang; then
  echo "== unit and screen tests (clang++; the system tests run in the plain build)"
  ctest --no-tests=error --test-dir build-clang --output-on-failure -j "$jobs" -LE 'terminal|system' || status=1
  echo "== fuzz targets (libFuzzer + AddressSanitizer + UndefinedBehaviorSanitizer, bounded)"
  ctest --no-tests=error --test-dir build-fuzz --output-on-failure -j "$jobs" -L fuzz || status=1
else
  echo "== clang++ is not installed: its build and the fuzz targets are skipped"
fi
scripts/new_files.sh check "$before" || status=1
exit $status
