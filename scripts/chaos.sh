#!/usr/bin/env bash
# Runs the random sessions of tests/chaos/ under AddressSanitizer and
# UndefinedBehaviorSanitizer for a chosen time:
#   scripts/chaos.sh [MINUTES] [FIRST_SEED]
# (default 10 minutes, seeds from the clock). Four batches run side by side,
# each for MINUTES; every failure prints its seed, the shortest failing
# prefix and a shortened session to replay. CHAOS_BUILD names another build
# tree (default build-sanitize).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
first=${2:-$(date +%s)}
build=${CHAOS_BUILD:-build-sanitize}
if [ "$build" = build-sanitize ]; then
  scripts/setup.sh --only test_chaos "$build" -DDEXLON_WERROR=ON -DDEXLON_SANITIZE=ON \
    -DCMAKE_BUILD_TYPE=Debug
  cmake --build "$build" --target dexlon
fi
echo "== random sessions for $minutes minutes, seeds from $first ($build)"
export DEXLON_TEST_BIN=$PWD/$build/dexlon DEXLON_CHAOS_MINUTES=$minutes DEXLON_CHAOS_FIRST_SEED=$first
export ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
log=$(mktemp -d)
pids=()
for batch in 0 1 2 3; do
  "$build/tests/test_chaos" --gtest_filter="Batches/RandomSessions.*/$batch" >"$log/$batch" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$log"/* | grep -vE '^\[|^Running main|^Note: |^$' || true
grep -h '^chaos batch' "$log"/* | awk '
  { for (i = 1; i <= NF; i++) {
      if ($(i+1) == "sessions,") s += $i
      if ($(i+1) == "of" && $(i+3) == "keys") { t += $i; k += $(i+2) }
    } }
  END { printf "== in all: %d sessions, %d of %d keys taken\n", s, t, k }'
rm -rf "$log"
exit $status
