#!/usr/bin/env bash
# Patterns that a filter of two fixed rare bytes would collapse on: 1 GiB
# of "ABAB..." searched for texts of 4 to 64 bytes of the same two letters
# that never occur in it (ABABABBA, AABB, BAAB, a 64-byte one that breaks
# the rhythm at its end). Times each F8 search beside `dd bs=256k` of the
# same cached file (the speed of reading it at all) and `rg -c -F -a`, side
# by side in one run, and prints the best of each and the ratios
# editor / dd and editor / rg. A figure, not a test.
#   benchmarks/search_worst_case.sh [build-release/dexlon] [rounds]
set -euo pipefail
server=dexlon-worst$$
source "$(dirname "$0")/lib.sh"
bin=$(bench_binary "${1:-}")
rounds=${2:-3}
dir=$(mktemp -d "${TMPDIR:-/tmp}/dexlon-bench-XXXXXX")
trap 'stop_editor; rm -rf "$dir"' EXIT

echo "making 1 GiB of ABAB... in $dir"
python3 - "$dir/abab.bin" <<'PY'
import sys
block = b"AB" * (1 << 21)
with open(sys.argv[1], "wb") as f:
    for _ in range(256):
        f.write(block)
PY
cat "$dir/abab.bin" >/dev/null
last=$(printf '%8s' $((2 * 1024 * 1024 - 1)))
END="Sector: $last of $last"
long="$(printf 'AB%.0s' $(seq 31))BA"
patterns=(ABABABBA AABB BAAB "$long")

dd_time() {
  local t0
  t0=$(now)
  dd if="$dir/abab.bin" of=/dev/null bs=256k status=none
  elapsed "$t0" "$(now)"
}

start_editor "$dir/abab.bin"
results=()
for p in "${patterns[@]}"; do
  d=() g=() e=()
  for ((r = 1; r <= rounds; r++)); do
    d+=("$(dd_time)")
    g+=("$(rg_time "$p" "$dir/abab.bin")")
    e+=("$(editor_text "$p" n)")
  done
  results+=("$(report "${#p} bytes ${p:0:12}$([ ${#p} -gt 12 ] && echo ...)" "dd bs=256k" "${d[*]}" "${e[*]}")")
  results+=("$(report "${#p} bytes ${p:0:12}$([ ${#p} -gt 12 ] && echo ...)" "rg" "${g[*]}" "${e[*]}")")
done
echo "best of $rounds, 1 GiB of ABAB... from the page cache:"
printf '%s\n' "${results[@]}"
