#!/usr/bin/env bash
# How fast Shift-F2 saves a range of sectors to a new recovery file beside
# the tool a user would pick instead: dd. Makes 1 GiB of random bytes,
# warms the page cache, then times in turn, side by side in one run on the
# same file system: `dd bs=1M conv=fdatasync` and `dd bs=512 conv=fdatasync`
# of the whole target into a new file, and the editor's range save of every
# sector into a new recovery file (from the Enter that starts it to the
# progress window gone, after the one flush at its end). Prints the best of
# each and the ratios editor / dd. A figure, not a test.
#   benchmarks/save_speed.sh [build-release/dexlon] [rounds] [MiB]
set -euo pipefail
server=dexlon-save$$
source "$(dirname "$0")/lib.sh"
bin=$(bench_binary "${1:-}")
rounds=${2:-5}
mib=${3:-1024}
dir=$(mktemp -d "${TMPDIR:-/tmp}/dexlon-bench-XXXXXX")
trap 'stop_editor; rm -rf "$dir"' EXIT

echo "making $mib MiB of random bytes in $dir"
head -c "${mib}M" /dev/urandom >"$dir/target.bin"
cat "$dir/target.bin" >/dev/null
last=$((mib * 2048 - 1))

dd_time() {
  local t0
  rm -f "$dir/out.dd"
  sync  # no earlier round's dirty pages charged to this one
  t0=$(now)
  dd if="$dir/target.bin" of="$dir/out.dd" "$@" conv=fdatasync status=none
  elapsed "$t0" "$(now)"
  rm -f "$dir/out.dd"
}

editor_save() {
  # A new recovery file each round: F1 closes the last one (Y), F1 opens.
  if [ -e "$dir/out.rec" ]; then
    tm send-keys -t main F1
    wait_for "Do you want to close"
    tm send-keys -t main y
    wait_gone "Do you want to close"
  fi
  rm -f "$dir/out.rec"
  tm send-keys -t main F1
  wait_for "File to use for saving"
  tm send-keys -t main -l "$dir/out.rec"
  tm send-keys -t main Enter
  wait_gone "File to use for saving"
  tm send-keys -t main S-F2
  wait_for "Save through sector:"
  tm send-keys -t main -l 0
  tm send-keys -t main Enter
  tm send-keys -t main -l "$last"
  sync
  local t0
  t0=$(now)
  tm send-keys -t main Enter
  wait_gone "Save through sector:"
  wait_gone "Writing..."
  elapsed "$t0" "$(now)"
  [ "$(stat -c %s "$dir/out.rec")" = "$((mib * 1048576))" ] || {
    echo "the recovery file is not the whole target" >&2
    exit 1
  }
}

big=() small=() editor=()
start_editor "$dir/target.bin"
# The order turns each round: the first write after a large file was
# removed can pay for freeing its blocks.
for ((r = 1; r <= rounds; r++)); do
  if ((r % 2)); then
    editor+=("$(editor_save)")
    big+=("$(dd_time bs=1M)")
  else
    big+=("$(dd_time bs=1M)")
    editor+=("$(editor_save)")
  fi
  small+=("$(dd_time bs=512)")
done
echo "best of $rounds, $mib MiB from the page cache to $dir:"
report "range save of $mib MiB" "dd bs=1M" "${big[*]}" "${editor[*]}"
report "range save of $mib MiB" "dd bs=512" "${small[*]}" "${editor[*]}"
