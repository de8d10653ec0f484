#!/usr/bin/env bash
# run_fuzzer.sh FUZZER SEED_CORPUS WORK_CORPUS SECONDS [MAX_LEN]
# Runs every input of the seed corpus once, then fuzzes for SECONDS with the
# work corpus (a copy in the build tree, kept between runs) growing; a crash
# leaves its input in the work corpus' directory and fails the test.
set -euo pipefail
mkdir -p "$3"
fuzzer=$(realpath "$1") seeds=$(realpath "$2") work=$(realpath "$3") seconds=$4
cp -n "$seeds"/* "$work"/ 2>/dev/null || true
cd "$(dirname "$work")"
# The seeds alone first: each must pass as it is.
"$fuzzer" -runs=0 "$seeds"
exec "$fuzzer" -max_total_time="$seconds" -max_len="${5:-4096}" -timeout=10 -print_final_stats=1 "$work"
