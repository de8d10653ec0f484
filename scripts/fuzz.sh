#!/usr/bin/env bash
# Builds the fuzz targets (clang++: libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for a while:
#   scripts/fuzz.sh [SECONDS_EACH] [TARGET...]
# (default 300 seconds, every target; tests/fuzz/README.md lists them). The
# corpora grow in build-fuzz/fuzz/corpus/, never in the repository; a
# failing input is left there as crash-* and the script ends with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(key_decoder terminal_bytes boot_sector number_text hex_pattern
  fast_match)
scripts/setup.sh build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DDEXLON_FUZZ=ON -DBUILD_TESTING=OFF \
  -DDEXLON_WERROR=ON
status=0
for t in "${targets[@]}"; do
  echo "== fuzz_$t for $seconds seconds"
  ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    bash tests/fuzz/run_fuzzer.sh "build-fuzz/fuzz/fuzz_$t" "tests/fuzz/corpus/$t" \
    "build-fuzz/fuzz/corpus/$t" "$seconds" || status=1
done
exit $status
