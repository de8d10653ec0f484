#!/usr/bin/env bash
# How fast a search runs beside the tools a user would pick instead: grep
# and ripgrep. Makes 1 GiB files of random bytes, of zeros and of
# English-like text, warms the page cache, then times in turn, side by side
# in one run:
#   - LC_ALL=C grep -c -F and rg -c -F -a for an absent 8-byte text, against
#     the editor's F8 search for it from sector 0 (from the last key to the
#     not-found box),
#   - the same ignoring case (grep -i, rg -i),
#   - on the zeros, both for 00 00 00 00 00 00 00 01 against F6,
#   - on the text, both for an absent word against F8,
# and prints the best time of each and the ratios editor / grep and
# # editor / rg (below 1: the editor is faster). Then it searches a sparse
# 100 GiB file (its holes are passed without reading them) and shows the
# resident memory (VmHWM, the peak) after the search.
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

echo "making 1 GiB each of random bytes, zeros and English-like text in $dir"
head -c 1G /dev/urandom >"$dir/random.bin"
head -c 1G /dev/zero >"$dir/zeros.bin"
python3 - "$dir/text.bin" <<'PY'
import random, sys
random.seed(1)
words = ("the of and to in is was that for it with as his on be at by had are but from or "
         "have an they which one you were her all she there would their we him been has when "
         "who will more no if out so said what up its about into than them can only other "
         "new some could time these two may then do first any my now such like our over man "
         "me even most made after also did many before must through back years where much "
         "your way well down should because each just those people how too little state "
         "good very make world still own see men work long get here between both life being "
         "under never day same another know while last might us great old year off come "
         "since against go came right used take three").split()
weights = [1.0 / (k + 1) for k in range(len(words))]
out, size = [], 0
while size < 4 << 20:
    line = " ".join(random.choices(words, weights, k=12)).capitalize() + ".\n"
    out.append(line)
    size += len(line)
block = "".join(out).encode()
with open(sys.argv[1], "wb") as f:
    for _ in range(256):
        f.write(block)
    f.truncate(1 << 30)
PY
printf '\0\0\0\0\0\0\0\1' >"$dir/zeros.pattern"
# Absent from the random file (checked by grep below); no letter folds onto
# another byte of the file by chance more than any other text would.
text='Qx7#kZ2v' word='gravitation'
cat "$dir/random.bin" "$dir/zeros.bin" "$dir/text.bin" >/dev/null

exact_grep=() exact_rg=() exact_editor=() icase_grep=() icase_rg=() icase_editor=()
zero_grep=() zero_rg=() zero_editor=() word_grep=() word_rg=() word_editor=()
start_search "$dir/random.bin"
for ((r = 1; r <= rounds; r++)); do
  exact_grep+=("$(grep_time -F "$text" "$dir/random.bin")")
  exact_rg+=("$(rg_time "$text" "$dir/random.bin")")
  exact_editor+=("$(editor_text "$text" n)")
  icase_grep+=("$(grep_time -F -i "$text" "$dir/random.bin")")
  icase_rg+=("$(rg_time -i "$text" "$dir/random.bin")")
  icase_editor+=("$(editor_text "$text" y)")
done
start_search "$dir/zeros.bin"
for ((r = 1; r <= rounds; r++)); do
  zero_grep+=("$(grep_time -F -f "$dir/zeros.pattern" "$dir/zeros.bin")")
  zero_rg+=("$(rg_time -f "$dir/zeros.pattern" "$dir/zeros.bin")")
  zero_editor+=("$(editor_hex "00 00 00 00 00 00 00 01")")
done
start_search "$dir/text.bin"
for ((r = 1; r <= rounds; r++)); do
  word_grep+=("$(grep_time -F "$word" "$dir/text.bin")")
  word_rg+=("$(rg_time "$word" "$dir/text.bin")")
  word_editor+=("$(editor_text "$word" n)")
done

echo "best of $rounds, 1 GiB from the page cache:"
report "absent 8-byte text, exact" grep "${exact_grep[*]}" "${exact_editor[*]}"
report "absent 8-byte text, exact" "rg" "${exact_rg[*]}" "${exact_editor[*]}"
report "absent 8-byte text, ignoring case" grep "${icase_grep[*]}" "${icase_editor[*]}"
report "absent 8-byte text, ignoring case" "rg" "${icase_rg[*]}" "${icase_editor[*]}"
report "zeros, 00 00 00 00 00 00 00 01" grep "${zero_grep[*]}" "${zero_editor[*]}"
report "zeros, 00 00 00 00 00 00 00 01" "rg" "${zero_rg[*]}" "${zero_editor[*]}"
report "English-like text, absent word" grep "${word_grep[*]}" "${word_editor[*]}"
report "English-like text, absent word" "rg" "${word_rg[*]}" "${word_editor[*]}"

# Memory of a search of a sparse 100 GiB file: the run buffer is the only
# thing the scan adds, whatever the size (holes_speed.sh times the scan).
rm -f "$dir/random.bin" "$dir/zeros.bin" "$dir/text.bin"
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
wait_for "Text NOT found."
after=$(awk '$1 == "VmHWM:" { print $2 " " $3 }' "/proc/$pid/status")
tm send-keys -t main Space
echo "sparse 100 GiB file: VmRSS before the search $before, VmHWM after it $after"
