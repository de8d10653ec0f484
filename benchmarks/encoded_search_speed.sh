#!/usr/bin/env bash
# How fast Ctrl-F (a text in UTF-8, UTF-16LE and UTF-16BE at once, across
# sector boundaries) runs beside F8 (one form, within a sector) and beside
# grep looking for the UTF-8 form alone, on the same cached 1 GiB of random
# bytes, side by side in one run: the best of each and the ratios
# Ctrl-F / F8 (the goal is at most 1.5) and Ctrl-F / grep.
# A figure, not a test: nothing here fails on a time.
#   benchmarks/encoded_search_speed.sh [build-release/dexlon] [rounds]
set -euo pipefail
server=dexlon-encoded$$
source "$(dirname "$0")/lib.sh"
bin=$(bench_binary "${1:-}")
rounds=${2:-3}
dir=$(mktemp -d "${TMPDIR:-/tmp}/dexlon-bench-XXXXXX")
trap 'stop_editor; rm -rf "$dir"' EXIT

# search KEY TEXT: the search of KEY (F8 or C-f) for TEXT from sector 0,
# case counting; prints the seconds from the answer to the not-found box.
search() {
  tm send-keys -t main "$1"
  wait_for "Enter text to find:"
  tm send-keys -t main C-e
  tm send-keys -t main -l "$2"
  tm send-keys -t main Enter C-e Enter
  [ "$1" = F8 ] && tm send-keys -t main C-e Enter
  wait_for "Ignore UPPER/lower case?"
  local t0
  t0=$(now)
  tm send-keys -t main n
  wait_for "Text NOT found."
  elapsed "$t0" "$(now)"
  tm send-keys -t main Space
  wait_for "F10:Help"
}

echo "making 1 GiB of random bytes in $dir"
head -c 1G /dev/urandom >"$dir/random.bin"
text='Qx7#kZ2v'
if LC_ALL=C grep -q -a -F "$text" "$dir/random.bin"; then
  echo "the text is in the random bytes by chance: run again" >&2
  exit 1
fi
cat "$dir/random.bin" >/dev/null
start_editor "$dir/random.bin"
f8=() ctrlf=() grep_s=()
for ((r = 1; r <= rounds; r++)); do
  t0=$(now)
  LC_ALL=C grep -c -a -F "$text" "$dir/random.bin" >/dev/null || true
  grep_s+=("$(elapsed "$t0" "$(now)")")
  f8+=("$(search F8 "$text")")
  ctrlf+=("$(search C-f "$text")")
done
echo "best of $rounds, an absent 8-byte text in 1 GiB from the page cache:"
report "Ctrl-F (three forms) against F8" "F8" "${f8[*]}" "${ctrlf[*]}"
report "Ctrl-F against grep (UTF-8 only)" "grep -c -F" "${grep_s[*]}" "${ctrlf[*]}"
