#!/usr/bin/env bash
# How fast a search runs beside the tool a user would pick instead: grep.
# Makes a 1 GiB file of random bytes and a 1 GiB file of zeros, warms the
# page cache, then times in turn, side by side in one run:
#   - LC_ALL=C grep -c -F for an absent 8-byte text, against the editor's F8
#     search for it from sector 0 (from the last key to the not-found box),
#   - the same ignoring case, against grep -c -F -i,
#   - on the zeros, grep -c -F for 00 00 00 00 00 00 00 01 against F6,
# and prints the best time of each and the ratio editor / grep (below 1:
# the editor is faster). Then it scans a sparse 100 GiB file for a while and
# shows the resident memory (VmHWM, the peak) before a key stops the scan.
# A figure, not a test: nothing here fails on a time.
#   benchmarks/search_speed.sh [build-release/dexlon] [rounds]
set -euo pipefail
server=dexlon-search$$
source "$(dirname "$0")/lib.sh"
bin=$(bench_binary "${1:-}")
rounds=${2:-3}
dir=$(mktemp -d "${TMPDIR:-/tmp}/dexlon-bench-XXXXXX")
trap 'stop_editor; rm -rf "$dir"' EXIT

# The editor on a target, with END the status row at its last sector.
start_search() {
  END=$(at_last_sector "$1")
  start_editor "$1"
}

# The scan has ended when the status row names the last sector as the
# current one: it is drawn there as the not-found box opens (its text
# follows the box's beep, which would add the tone's 190 ms).
at_last_sector() {
  local last
  last=$(printf '%8s' "$(($(stat -c %s "$1") / 512 - 1))")
  echo "Sector: $last of $last"
}

# editor_text TEXT ANSWER: F8 for TEXT from sector 0, no replacement,
# ANSWER to the case question; prints the seconds from the answer to the box.
editor_text() {
  tm send-keys -t main F8
  wait_for "Enter text to find:"
  tm send-keys -t main C-e
  tm send-keys -t main -l "$1"
  tm send-keys -t main Enter C-e Enter C-e Enter
  wait_for "Ignore UPPER/lower case?"
  local t0
  t0=$(now)
  tm send-keys -t main "$2"
  wait_for "$END"
  elapsed "$t0" "$(now)"
  wait_for "Text NOT found."
  tm send-keys -t main Space
  wait_for "F10:Help"
}

# editor_hex HEX: F6 for HEX from sector 0; the seconds from the last Enter.
editor_hex() {
  tm send-keys -t main F6
  wait_for "Enter the sequence"
  tm send-keys -t main C-e
  tm send-keys -t main -l "$1"
  tm send-keys -t main Enter
  wait_for "Start at sector:"
  tm send-keys -t main C-e
  local t0
  t0=$(now)
  tm send-keys -t main Enter
  wait_for "$END"
  elapsed "$t0" "$(now)"
  wait_for "Text NOT found."
  tm send-keys -t main Space
  wait_for "F10:Help"
}

grep_time() {
  local t0 count
  t0=$(now)
  count=$(LC_ALL=C grep -c "$@" || true)
  local t1
  t1=$(now)
  [ "$count" = 0 ] || {
    echo "grep found the pattern ($count): it must be absent" >&2
    exit 1
  }
  elapsed "$t0" "$t1"
}

echo "making 1 GiB of random bytes and 1 GiB of zeros in $dir"
head -c 1G /dev/urandom >"$dir/random.bin"
head -c 1G /dev/zero >"$dir/zeros.bin"
printf '\0\0\0\0\0\0\0\1' >"$dir/zeros.pattern"
# Absent from the random file (checked by grep below); no letter folds onto
# another byte of the file by chance more than any other text would.
text='Qx7#kZ2v'
cat "$dir/random.bin" "$dir/zeros.bin" >/dev/null

exact_grep=() exact_editor=() icase_grep=() icase_editor=() zero_grep=() zero_editor=()
start_search "$dir/random.bin"
for ((r = 1; r <= rounds; r++)); do
  exact_grep+=("$(grep_time -F "$text" "$dir/random.bin")")
  exact_editor+=("$(editor_text "$text" n)")
  icase_grep+=("$(grep_time -F -i "$text" "$dir/random.bin")")
  icase_editor+=("$(editor_text "$text" y)")
done
start_search "$dir/zeros.bin"
for ((r = 1; r <= rounds; r++)); do
  zero_grep+=("$(grep_time -F -f "$dir/zeros.pattern" "$dir/zeros.bin")")
  zero_editor+=("$(editor_hex "00 00 00 00 00 00 00 01")")
done

echo "best of $rounds, 1 GiB from the page cache:"
report "absent 8-byte text, exact" grep "${exact_grep[*]}" "${exact_editor[*]}"
report "absent 8-byte text, ignoring case" grep "${icase_grep[*]}" "${icase_editor[*]}"
report "zeros, 00 00 00 00 00 00 00 01" grep "${zero_grep[*]}" "${zero_editor[*]}"

# Memory while a sparse 100 GiB file is scanned: the run buffer is the only
# thing the scan adds, whatever the size.
rm -f "$dir/random.bin" "$dir/zeros.bin"
truncate -s 100G "$dir/sparse.img"
start_search "$dir/sparse.img"
pid=$(tm list-panes -t main -F '#{pane_pid}')
before=$(awk '$1 == "VmRSS:" { print $2 " " $3 }' "/proc/$pid/status")
tm send-keys -t main F8
wait_for "Enter text to find:"
tm send-keys -t main -l "$text"
tm send-keys -t main Enter C-e Enter C-e Enter
wait_for "Ignore UPPER/lower case?"
tm send-keys -t main n
sleep 3
during=$(awk '$1 == "VmHWM:" { print $2 " " $3 }' "/proc/$pid/status")
tm send-keys -t main Space
wait_for "Search ABORTED."
echo "sparse 100 GiB file: VmRSS before the search $before, VmHWM after 3 s of scanning $during"
