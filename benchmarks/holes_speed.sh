#!/usr/bin/env bash
# Empty space costs nothing: a sparse file (20 TiB by default, on tmpfs,
# since ext4 refuses files of 16 TiB) with one text at its last sector.
# Times, in a private tmux server, Ctrl-PgDn from sector 0 (the next sector
# with data), an F8 search for the text from sector 0 and a Ctrl-F search
# for it (UTF-8, UTF-16LE and UTF-16BE at once), each from the key to the
# status row at the last sector; against grep -c -F, which reads
# every zero: its time on 1 GiB of cached zeros is measured and scaled to
# the size of the file (grep on the sparse file itself would take half an
# hour). Prints the measured and the computed figure and the ratios
# editor / grep. A figure, not a test: nothing here fails on a time.
#   benchmarks/holes_speed.sh [build-release/dexlon] [size, e.g. 20T] [rounds]
set -euo pipefail
server=dexlon-holes$$
source "$(dirname "$0")/lib.sh"
bin=$(bench_binary "${1:-}")
size=${2:-20T}
rounds=${3:-3}
dir=$(mktemp -d "/dev/shm/dexlon-bench-XXXXXX")
trap 'stop_editor; rm -rf "$dir"' EXIT

truncate -s "$size" "$dir/sparse.img"
bytes=$(stat -c %s "$dir/sparse.img")
last=$((bytes / 512 - 1))
printf 'needle at the end' | dd of="$dir/sparse.img" bs=512 seek="$last" conv=notrunc status=none
# The end markers of the status row: (TOF) at sector 0, (EOF) at the last.
first_row="(TOF)"
end_row="(EOF)"

start_editor "$dir/sparse.img"
tm capture-pane -p -t main | grep -qE " of +$last " || {
  echo "the editor does not reach sector $last of this file:" >&2
  tm capture-pane -p -t main | sed -n 2p >&2
  exit 1
}
jump=() search=() encoded=()
for ((r = 1; r <= rounds; r++)); do
  tm send-keys -t main Home
  wait_for "$first_row"
  t0=$(now)
  tm send-keys -t main C-NPage
  wait_for "$end_row"
  jump+=("$(elapsed "$t0" "$(now)")")
  tm send-keys -t main Home
  wait_for "$first_row"
  tm send-keys -t main F8
  wait_for "Enter text to find:"
  tm send-keys -t main C-e
  tm send-keys -t main -l "needle at the end"
  tm send-keys -t main Enter C-e Enter C-e Enter
  wait_for "Ignore UPPER/lower case?"
  t0=$(now)
  tm send-keys -t main n
  wait_for "$end_row"
  search+=("$(elapsed "$t0" "$(now)")")
  tm send-keys -t main Home
  wait_for "$first_row"
  tm send-keys -t main C-f
  wait_for "Enter text to find:"
  tm send-keys -t main C-e
  tm send-keys -t main -l "needle at the end"
  tm send-keys -t main Enter C-e Enter
  wait_for "Ignore UPPER/lower case?"
  t0=$(now)
  tm send-keys -t main n
  wait_for "$end_row"
  encoded+=("$(elapsed "$t0" "$(now)")")
done
stop_editor

# grep's rate on 1 GiB of zeros from the page cache, scaled.
head -c 1G /dev/zero >"$dir/zeros.bin"
cat "$dir/zeros.bin" >/dev/null
greps=()
for ((r = 1; r <= rounds; r++)); do
  t0=$(now)
  LC_ALL=C grep -c -F "needle at the end" "$dir/zeros.bin" >/dev/null || true
  greps+=("$(elapsed "$t0" "$(now)")")
done
g=$(min "${greps[@]}")
computed=$(awk -v g="$g" -v b="$bytes" 'BEGIN { printf "%.1f", g * b / 1073741824 }')
j=$(min "${jump[@]}")
s=$(min "${search[@]}")
e=$(min "${encoded[@]}")
echo "best of $rounds on a sparse $size file ($bytes bytes), the text at sector $last:"
echo "grep -c -F on 1 GiB of zeros: $g s measured, so $computed s computed for $size"
awk -v j="$j" -v s="$s" -v e="$e" -v c="$computed" 'BEGIN {
  printf "Ctrl-PgDn from sector 0 %8.3f s   ratio editor / grep %.2e\n", j, j / c
  printf "F8 search from sector 0 %8.3f s   ratio editor / grep %.2e\n", s, s / c
  printf "Ctrl-F search from 0    %8.3f s   ratio editor / grep %.2e\n", e, e / c }'
