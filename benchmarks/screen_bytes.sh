#!/usr/bin/env bash
# How much a PgDn sends to the terminal, beside the viewers a user would
# pick instead: hexedit and vbindiff (benchmarks/setup.sh installs them).
# Each program runs under `script` with TERM=xterm-256color in a private
# tmux server at 80 x 25 on the same files (1 MiB of random bytes, 1 MiB of
# zeros); the bytes `script` logs for each of a few PgDns are averaged, and
# the ratio editor / peer printed. Over a serial console at 115,200 baud
# every KB is about 0.09 s. A figure, not a test.
#   benchmarks/screen_bytes.sh [build-release/dexlon] [presses]
set -euo pipefail
server=dexlon-bytes$$
source "$(dirname "$0")/lib.sh"
bin=$(bench_binary "${1:-}")
presses=${2:-8}
for peer in hexedit vbindiff; do
  command -v "$peer" >/dev/null || "$bench_root/benchmarks/setup.sh" >&2
done
dir=$(mktemp -d "${TMPDIR:-/tmp}/dexlon-bench-XXXXXX")
trap 'stop_editor; rm -rf "$dir"' EXIT

head -c 1M /dev/urandom >"$dir/random.bin"
head -c 1M /dev/zero >"$dir/zeros.bin"

size() { stat -c %s "$1"; }
# Until the log has not grown for 0.3 s (at most 10 s).
settle() {
  local last=-1 now
  for ((i = 0; i < 100; i++)); do
    now=$(size "$1")
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.3
  done
}

# per_pgdn COMMAND...: the mean bytes of one PgDn.
per_pgdn() {
  local log=$dir/log first total
  : >"$log"
  tm kill-server 2>/dev/null || true
  tm new-session -d -s main -x 80 -y 25 \
    "TERM=xterm-256color LANG=C.UTF-8 script -q -f -c '$*' '$log'"
  sleep 0.5
  settle "$log"
  first=$(size "$log")
  for ((k = 0; k < presses; k++)); do
    tm send-keys -t main NPage
    settle "$log"
  done
  total=$(($(size "$log") - first))
  tm kill-server 2>/dev/null || true
  echo $((total / presses))
}

printf '%-8s %10s %10s %10s   %s\n' data editor hexedit vbindiff "ratio editor/hexedit, editor/vbindiff"
for data in random zeros; do
  e=$(per_pgdn "$bin" "$dir/$data.bin")
  h=$(per_pgdn hexedit "$dir/$data.bin")
  v=$(per_pgdn vbindiff "$dir/$data.bin")
  awk -v d="$data" -v e="$e" -v h="$h" -v v="$v" 'BEGIN {
    printf "%-8s %8d B %8d B %8d B   %5.2f  %5.2f\n", d, e, h, v, e / (h ? h : 1), e / (v ? v : 1) }'
done
