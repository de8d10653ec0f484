#!/usr/bin/env bash
# Memory stays flat whatever the target's size: opens a 1 MiB file and a
# sparse 100 GiB file in the real editor (a private tmux server, 80 x 25),
# checks that the 100 GiB file shows LastSector 209715199 at once and that
# End reaches it, and reports the resident memory of both runs (VmRSS now,
# VmHWM the peak). A figure, not a test: nothing here is timed.
#   benchmarks/memory_flat.sh [build/dexlon]
set -euo pipefail
bin=$(realpath "${1:-build/dexlon}")
server=dexlon-memory$$
dir=$(mktemp -d)
run=0
trap 'tmux -L "$server$run" kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT
# Each measurement has a server of its own: a session started on a server
# that is still going away would find it gone.
tm() { tmux -L "$server$run" -f /dev/null "$@"; }

wait_for() {
  for _ in $(seq 1 200); do
    tm capture-pane -p -t main | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  echo "no '$1' on the screen:" >&2
  tm capture-pane -p -t main >&2
  exit 1
}

field() { awk -v k="$1:" '$1 == k { print $2 " " $3 }' "/proc/$2/status"; }

measure() {
  local file=$1 last=$2
  run=$((run + 1))
  tm new-session -d -s main -x 80 -y 25 "TERM=tmux-256color exec '$bin' '$file'"
  wait_for "of $(printf '%8s' "$last")"
  local pid
  pid=$(tm list-panes -t main -F '#{pane_pid}')
  local opened
  opened=$(field VmRSS "$pid")
  tm send-keys -t main End
  wait_for "Sector: $(printf '%8s' "$last") of $(printf '%8s' "$last")"
  printf '%-22s LastSector %10s   VmRSS after opening %10s   after End %10s   VmHWM %10s\n' \
    "$(basename "$file") ($(du -h --apparent-size "$file" | cut -f1))" "$last" "$opened" \
    "$(field VmRSS "$pid")" "$(field VmHWM "$pid")"
  tm kill-server 2>/dev/null || true
}

truncate -s 1M "$dir/small.img"
truncate -s 100G "$dir/big.img"
measure "$dir/small.img" 2047
measure "$dir/big.img" 209715199
