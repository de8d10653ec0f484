#!/usr/bin/env bash
# How fast a global replacement runs beside the tool a user would pick
# instead, and how fast --undo takes it back. Makes 256 MiB of random bytes
# with an 8-byte text planted 4,096 times (once every 64 KiB), warms the
# page cache, then times in turn, side by side in one run:
#   - `perl -pi -e 's/TEXT/REPLACEMENT/g'` on a copy of the file (it
#     rewrites the whole file, which is not the same job: the editor writes
#     only the sectors it changes, each journalled first),
#   - the editor's F8 global replacement from sector 0 (from the answer to
#     the global question to the status row at the last sector),
#   - `dexlon --undo` of the journal it wrote,
# and prints the best of each, the ratio editor / perl, and the journal's
# bytes per changed sector. A figure, not a test.
#   benchmarks/replace_speed.sh [build-release/dexlon] [rounds]
set -euo pipefail
server=dexlon-replace$$
source "$(dirname "$0")/lib.sh"
bin=$(bench_binary "${1:-}")
rounds=${2:-5}
dir=$(mktemp -d "${TMPDIR:-/tmp}/dexlon-bench-XXXXXX")
trap 'stop_editor; rm -rf "$dir"' EXIT

text='Qx7#kZ2v' replacement='Rw8%mY3u'
echo "making 256 MiB of random bytes with 4,096 planted texts in $dir"
head -c 256M /dev/urandom >"$dir/original.bin"
python3 - "$dir/original.bin" "$text" <<'PY'
import sys
with open(sys.argv[1], "r+b") as f:
    for k in range(4096):
        f.seek(k * 65536 + 1000)
        f.write(sys.argv[2].encode())
PY
count=$(LC_ALL=C grep -c -a -F -o "$text" "$dir/original.bin" || true)
[ "$(LC_ALL=C grep -a -F -o "$text" "$dir/original.bin" | wc -l)" = 4096 ] || {
  echo "the text is not there exactly 4,096 times ($count lines)" >&2
  exit 1
}
last=$(printf '%8s' $((256 * 2048 - 1)))
END="Sector: $last of $last"

perl_time() {
  cp "$dir/original.bin" "$dir/perl.bin"
  cat "$dir/perl.bin" >/dev/null
  local t0
  t0=$(now)
  perl -pi -e "s/\Q$text\E/$replacement/g" "$dir/perl.bin"
  elapsed "$t0" "$(now)"
}

# One round: a fresh copy, the replacement, then --undo of its journal;
# prints "replace-seconds undo-seconds journal-bytes".
editor_round() {
  cp "$dir/original.bin" "$dir/target.bin"
  cat "$dir/target.bin" >/dev/null
  rm -rf "$dir/journals"
  start_editor "$dir/target.bin" "DEXLON_JOURNAL=$dir/journals"
  tm send-keys -t main F8
  wait_for "Enter text to find:"
  tm send-keys -t main C-e
  tm send-keys -t main -l "$text"
  tm send-keys -t main Enter C-e
  tm send-keys -t main -l "$replacement"
  tm send-keys -t main Enter C-e Enter
  wait_for "Ignore UPPER/lower case?"
  tm send-keys -t main n
  wait_for "Global"
  local t0 replace
  t0=$(now)
  tm send-keys -t main y
  wait_for "$END"
  replace=$(elapsed "$t0" "$(now)")
  stop_editor
  local journal undo size
  journal=$(ls "$dir"/journals/*.journal)
  size=$(stat -c %s "$journal")
  cmp -s "$dir/target.bin" "$dir/original.bin" && {
    echo "the editor replaced nothing" >&2
    exit 1
  }
  t0=$(now)
  DEXLON_JOURNAL="$dir/journals" "$bin" --undo "$journal" >"$dir/undo.out"
  undo=$(elapsed "$t0" "$(now)")
  cmp -s "$dir/target.bin" "$dir/original.bin" || {
    echo "--undo did not bring the file back" >&2
    exit 1
  }
  echo "$replace $undo $size"
}

peer=() editor=() undo=() journal=0
for ((r = 1; r <= rounds; r++)); do
  peer+=("$(perl_time)")
  read -r e u j <<<"$(editor_round)"
  editor+=("$e")
  undo+=("$u")
  journal=$j
done
echo "best of $rounds, 256 MiB from the page cache, 4,096 sectors changed:"
report "global replace of 4,096 matches" "perl -pi" "${peer[*]}" "${editor[*]}"
echo "--undo of the 4,096 writes: $(min "${undo[@]}") s"
awk -v j="$journal" 'BEGIN { printf "journal before --undo: %d bytes, %.0f bytes per changed sector\n", j, j / 4096 }'
