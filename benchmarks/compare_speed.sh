#!/usr/bin/env bash
# The next difference between two targets beside the tool a user would
# pick instead: cmp. Two 1 GiB files of the same random bytes but for the
# last byte, from the page cache; times, side by side in one run, cmp of
# the two files and the editor's Ctrl-N from sector 0 with the other file
# opened by Shift-F5 (from the key to the status row at the last sector),
# and prints the best of each and the ratio editor / cmp (goal: at most 1).
# A figure, not a test: nothing here fails on a time.
#   benchmarks/compare_speed.sh [build-release/dexlon] [rounds] [MiB]
set -euo pipefail
server=dexlon-compare$$
source "$(dirname "$0")/lib.sh"
bin=$(bench_binary "${1:-}")
rounds=${2:-3}
mib=${3:-1024}
dir=$(mktemp -d "${TMPDIR:-/tmp}/dexlon-bench-XXXXXX")
trap 'stop_editor; rm -rf "$dir"' EXIT

echo "making two $mib MiB files in $dir that differ in their last byte"
head -c "${mib}M" /dev/urandom >"$dir/a.bin"
cp "$dir/a.bin" "$dir/b.bin"
printf '\x5A' | dd of="$dir/b.bin" bs=1 seek=$((mib * 1024 * 1024 - 1)) conv=notrunc status=none
cat "$dir/a.bin" "$dir/b.bin" >/dev/null

start_editor "$dir/a.bin"
tm send-keys -t main S-F5
wait_for "File or disk"
tm send-keys -t main C-e
tm send-keys -t main -l "$dir/b.bin"
tm send-keys -t main Enter
wait_for "same"
editor=() cmps=()
for ((r = 1; r <= rounds; r++)); do
  t0=$(now)
  cmp -s "$dir/a.bin" "$dir/b.bin" || true
  cmps+=("$(elapsed "$t0" "$(now)")")
  # (TOF) at sector 0, (EOF) at the last, where the difference is.
  tm send-keys -t main Home
  wait_for "(TOF)"
  t0=$(now)
  tm send-keys -t main C-n
  wait_for "(EOF)"
  editor+=("$(elapsed "$t0" "$(now)")")
done
stop_editor
echo "best of $rounds, two $mib MiB files from the page cache, the difference in the last byte:"
report "next difference from sector 0" cmp "${cmps[*]}" "${editor[*]}"
