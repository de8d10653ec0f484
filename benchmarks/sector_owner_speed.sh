#!/usr/bin/env bash
# How fast the "What is this sector" window (Shift-F10) names the file that
# holds a sector, beside the tools a user would pick instead: The Sleuth
# Kit's ifind (which inode holds a block) and ffind (that inode's name). On
# a 1 GiB ext4 image holding 20,000 files (made by mkfs.ext4 -d, cached),
# for a sector of the last file made, it times in turn, in one run:
#   - ifind -d BLOCK, and ifind followed by ffind,
#   - the editor: from Shift-F10 to the window showing the file's path
#     (the first answer for the image: the walk of its directories), and a
#     second answer for another sector (the walk kept),
# and prints the best time of each and the ratios editor / ifind and
# editor / (ifind + ffind). A figure, not a test: nothing fails on a time.
#   benchmarks/sector_owner_speed.sh [build-release/dexlon] [rounds]
set -euo pipefail
server=dexlon-owner$$
# shellcheck source=benchmarks/lib.sh
. "$(dirname "$0")/lib.sh"
bin=$(bench_binary "${1:-}")
rounds=${2:-3}
dir=$(mktemp -d "${TMPDIR:-/tmp}/dexlon-bench-XXXXXX")
trap 'stop_editor; rm -rf "$dir"' EXIT
export PATH=$PATH:/usr/sbin:/sbin

echo "making a 1 GiB ext4 image with 20,000 files in $dir"
# 200 directories of 100 files, 1,000 to 4,700 bytes each, none of them all
# zeros (mkfs.ext4 -d would make holes of zeros).
python3 - "$dir/tree" <<'PY'
import os, sys
root = sys.argv[1]
for d in range(200):
    os.makedirs(f"{root}/d{d:03}")
    for f in range(100):
        with open(f"{root}/d{d:03}/f{f:02}", "wb") as out:
            out.write((f"{d} {f} " * 800).encode()[: 1000 + f * 37])
PY
truncate -s 1G "$dir/ext4.img"
mkfs.ext4 -q -F -d "$dir/tree" "$dir/ext4.img"
rm -rf "$dir/tree"
cat "$dir/ext4.img" >/dev/null
image=$dir/ext4.img

inode_of() { fls -r -p "$image" | awk -v p="$1" -F'\t' '$2 == p { split($1, a, " "); sub(":", "", a[2]); print a[2] }'; }
first_block() { istat "$image" "$1" | awk '/^Direct Blocks:/ { getline; print $1; exit }'; }
last_inode=$(inode_of d199/f99)
other_inode=$(inode_of d100/f50)
block=$(first_block "$last_inode")
other_block=$(first_block "$other_inode")
sector=$((block * 8))
other_sector=$((other_block * 8))

# window_time SECTOR PATH: F4 to SECTOR, then the seconds from Shift-F10 to
# the window naming PATH.
window_time() {
  tm send-keys -t main F4
  wait_for "Sector number to seek:"
  tm send-keys -t main C-e
  tm send-keys -t main -l "$1"
  tm send-keys -t main Enter
  wait_for "Sector: $(printf '%8s' "$1")"
  local t0
  t0=$(now)
  tm send-keys -t main S-F10
  wait_for "$2"
  elapsed "$t0" "$(now)"
}

ifind_times=() both_times=() first_times=() kept_times=()
for ((r = 1; r <= rounds; r++)); do
  t0=$(now)
  found=$(ifind -d "$block" "$image")
  t1=$(now)
  ffind "$image" "$found" >/dev/null
  t2=$(now)
  [ "$found" = "$last_inode" ] || { echo "ifind named $found, not $last_inode" >&2; exit 1; }
  ifind_times+=("$(elapsed "$t0" "$t1")")
  both_times+=("$(elapsed "$t0" "$t2")")

  start_editor "$image" DEXLON_JOURNAL=off
  first_times+=("$(window_time "$sector" /d199/f99)")
  tm send-keys -t main Escape
  # The window is gone before the next key: an Esc that runs into F4's
  # sequence would read as one key.
  wait_gone "What is this sector"
  kept_times+=("$(window_time "$other_sector" /d100/f50)")
done

i=$(min "${ifind_times[@]}")
b=$(min "${both_times[@]}")
e=$(min "${first_times[@]}")
k=$(min "${kept_times[@]}")
awk -v i="$i" -v b="$b" -v e="$e" -v k="$k" 'BEGIN {
  printf "ifind %.3f s, ifind + ffind %.3f s\n", i, b
  printf "window, first answer (walk)  %.3f s   ratio to ifind %5.2f   to ifind + ffind %5.2f\n", e, e / i, e / b
  printf "window, next answer (kept)   %.3f s   ratio to ifind %5.2f\n", k, k / i
}'
