#!/usr/bin/env bash
# A search across a failing disk beside the tool a user would pick instead:
# ddrescue. The device is the test fixture's (tests/sectors/faulty_disk/: a
# loop device with direct I/O over nbdfuse and nbdkit, sectors 100-109 of
# 8192 unreadable). In turn, side by side in one run: ddrescue copying the
# whole device to /dev/null (direct, 512-byte sectors, a fresh mapfile), and
# the editor's F8 search from sector 0 for the text of the last sector (from
# the answer to the case question to the match shown), a fresh editor each
# round so that no bad sector is known beforehand. Prints the best time of
# each and the ratio editor / ddrescue (below 1: the editor is faster).
# Needs root, /dev/fuse, nbdkit, nbdfuse and gddrescue. A figure, not a test.
#   benchmarks/faulty_disk.sh [build-release/dexlon] [rounds]
set -euo pipefail
server=dexlon-faulty$$
source "$(dirname "$0")/lib.sh"
bin=$(bench_binary "${1:-}")
rounds=${2:-3}
fixture="$bench_root/tests/sectors/faulty_disk"
dir=$(mktemp -d "${TMPDIR:-/tmp}/dexlon-bench-XXXXXX")
dev=$("$fixture/faulty_disk_up.sh" "$dir" map)
trap 'stop_editor; "$fixture/faulty_disk_down.sh" "$dir" "$dev"; rm -rf "$dir"' EXIT

peer_times="" editor_times=""
for ((r = 0; r < rounds; r++)); do
  rm -f "$dir/rescue.map"
  t0=$(now)
  ddrescue -q -f -d -b512 "$dev" /dev/null "$dir/rescue.map" || true
  peer_times+=" $(elapsed "$t0" "$(now)")"

  start_editor "$dev" DEXLON_JOURNAL=off
  tm send-keys -t main F8
  wait_for "Enter text to find:"
  tm send-keys -t main C-e
  tm send-keys -t main -l "SECTOR 00008191"
  tm send-keys -t main Enter C-e Enter C-e Enter
  wait_for "Ignore UPPER/lower case?"
  t0=$(now)
  tm send-keys -t main n
  wait_for "Sector:     8191"
  editor_times+=" $(elapsed "$t0" "$(now)")"
  stop_editor
done
report "search across 10 bad sectors (4 MiB)" "ddrescue" "$peer_times" "$editor_times"
