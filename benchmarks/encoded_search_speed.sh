#!/usr/bin/env bash
# How fast Ctrl-F (a text in UTF-8, UTF-16LE and UTF-16BE at once, across
# sector boundaries) runs beside F8 (one form, within a sector) and beside
# grep looking for the UTF-8 form alone, on the same cached 1 GiB of random
# bytes, side by side in one run: best of each and the ratios
# Ctrl-F / F8 (the goal is at most 1.5) and Ctrl-F / grep.
# A figure, not a test: nothing here fails on a time.
#   benchmarks/encoded_search_speed.sh [build/dexlon] [rounds]
set -euo pipefail
bin=$(realpath "${1:-build/dexlon}")
rounds=${2:-3}
server=dexlon-encoded$$
dir=$(mktemp -d "${TMPDIR:-/tmp}/dexlon-bench-XXXXXX")
trap 'tmux -L "$server" kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT
tm() { tmux -L "$server" -f /dev/null "$@"; }
clock() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f\n", b - a }'; }
best() { printf '%s\n' "$@" | sort -g | head -1; }

# Until the pane shows TEXT (every 2 ms, at most a minute).
until_shown() {
  local limit=$(($(date +%s) + 60))
  while ! tm capture-pane -p -t main | grep -qF -- "$1"; do
    [ "$(date +%s)" -lt "$limit" ] || { echo "never shown: $1" >&2; exit 1; }
    sleep 0.002
  done
}

# search KEY TEXT: the search of KEY (F8 or C-f) for TEXT from sector 0,
# case counting; prints the seconds from the answer to the not-found box.
search() {
  tm send-keys -t main "$1"
  until_shown "Enter text to find:"
  tm send-keys -t main C-e
  tm send-keys -t main -l "$2"
  tm send-keys -t main Enter C-e Enter
  [ "$1" = F8 ] && tm send-keys -t main C-e Enter
  until_shown "Ignore UPPER/lower case?"
  local t0
  t0=$(clock)
  tm send-keys -t main n
  until_shown "Text NOT found."
  seconds "$t0" "$(clock)"
  tm send-keys -t main Space
  until_shown "F10:Help"
}

echo "making 1 GiB of random bytes in $dir"
head -c 1G /dev/urandom >"$dir/random.bin"
text='Qx7#kZ2v'
if LC_ALL=C grep -q -a -F "$text" "$dir/random.bin"; then
  echo "the text is in the random bytes by chance: run again" >&2
  exit 1
fi
cat "$dir/random.bin" >/dev/null
tm new-session -d -s main -x 80 -y 25 "TERM=tmux-256color exec '$bin' '$dir/random.bin'"
until_shown "F10:Help"
f8=() ctrlf=() grep_s=()
for ((r = 1; r <= rounds; r++)); do
  t0=$(clock)
  LC_ALL=C grep -c -a -F "$text" "$dir/random.bin" >/dev/null || true
  grep_s+=("$(seconds "$t0" "$(clock)")")
  f8+=("$(search F8 "$text")")
  ctrlf+=("$(search C-f "$text")")
done
b_grep=$(best "${grep_s[@]}") b_f8=$(best "${f8[@]}") b_ctrlf=$(best "${ctrlf[@]}")
awk -v g="$b_grep" -v f="$b_f8" -v c="$b_ctrlf" -v r="$rounds" 'BEGIN {
  printf "best of %d, an absent 8-byte text in 1 GiB from the page cache:\n", r
  printf "  grep -c -F (UTF-8 only) %6.3f s\n  F8 (one form)           %6.3f s\n", g, f
  printf "  Ctrl-F (three forms)    %6.3f s\n", c
  printf "  ratio Ctrl-F / F8 %5.2f   Ctrl-F / grep %5.2f\n", c / f, c / g
}'
