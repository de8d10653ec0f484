#!/usr/bin/env bash
# How fast Ctrl-P prints a whole target to a file beside the tool a user
# would pick instead: `xxd T > P`. Makes 16 MiB of random bytes, warms the
# page cache, then times in turn, side by side in one run, xxd and the
# editor's whole-target print (DEXLON_PRINTER a file on the same file
# system; from the answer F to the job's last form feed on the file with
# the progress box gone), and prints the best of each and the ratio
# editor / xxd. A figure, not a test: nothing here fails on a time.
#   benchmarks/print_speed.sh [build-release/dexlon] [rounds]
set -euo pipefail
server=dexlon-print$$
source "$(dirname "$0")/lib.sh"
bin=$(bench_binary "${1:-}")
rounds=${2:-5}
dir=$(mktemp -d "${TMPDIR:-/tmp}/dexlon-bench-XXXXXX")
trap 'stop_editor; rm -rf "$dir"' EXIT

echo "making 16 MiB of random bytes in $dir"
head -c 16M /dev/urandom >"$dir/target.bin"
cat "$dir/target.bin" >/dev/null

# The job ends with a form feed of its own: the only time the file's last
# byte is one (each page ends in a form feed and a line end).
job_done() { [ "$(tail -c 1 "$dir/out.prn" | od -An -tx1 | tr -d ' ')" = 0c ]; }

editor_print() {
  rm -f "$dir/out.prn"
  tm send-keys -t main C-p
  wait_for "Print <C>urrent"
  local t0
  t0=$(now)
  tm send-keys -t main f
  until [ -s "$dir/out.prn" ] && job_done; do sleep 0.002; done
  wait_gone "Printing sector"
  elapsed "$t0" "$(now)"
}

xxd_time() {
  local t0
  t0=$(now)
  xxd "$dir/target.bin" >"$dir/out.xxd"
  elapsed "$t0" "$(now)"
  rm -f "$dir/out.xxd"
}

peer=() editor=()
start_editor "$dir/target.bin" "DEXLON_PRINTER=$dir/out.prn"
for ((r = 1; r <= rounds; r++)); do
  peer+=("$(xxd_time)")
  editor+=("$(editor_print)")
done
size=$(stat -c %s "$dir/out.prn")
echo "best of $rounds, 16 MiB from the page cache (the editor printed $size bytes):"
report "whole-target print of 16 MiB" "xxd" "${peer[*]}" "${editor[*]}"
