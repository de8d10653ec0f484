# Shared by the benchmarks: the editor in a private tmux server, waits on
# what the pane shows, the clock, and the best of several rounds. Sourced;
# the script sets `server` (a name of its own) before it sources this.
#   bench_start [BIN]: BIN, or the Release build made by benchmarks/setup.sh.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
run=0

# The editor to time: the one named, else the Release build, set up first
# (packages and build) when it is not there.
bench_binary() {
  if [ -n "${1:-}" ]; then
    realpath "$1"
    return
  fi
  "$bench_root/benchmarks/setup.sh" >&2
  echo "$bench_root/build-release/dexlon"
}

# Each editor has a server of its own: a session started on a server that
# is still going away would find it gone.
tm() { tmux -L "$server$run" -f /dev/null "$@"; }

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f\n", b - a }'; }
min() { printf '%s\n' "$@" | sort -g | head -1; }

# Until the pane shows TEXT, looking every 2 ms (for at most 120 s).
wait_for() {
  local deadline=$(($(date +%s) + 120))
  until tm capture-pane -p -t main | grep -qF -- "$1"; do
    if [ "$(date +%s)" -ge "$deadline" ]; then
      echo "no '$1' on the screen:" >&2
      tm capture-pane -p -t main >&2
      exit 1
    fi
    sleep 0.002
  done
}

# Until the pane no longer shows TEXT.
wait_gone() {
  local deadline=$(($(date +%s) + 120))
  while tm capture-pane -p -t main | grep -qF -- "$1"; do
    if [ "$(date +%s)" -ge "$deadline" ]; then
      echo "'$1' stays on the screen" >&2
      exit 1
    fi
    sleep 0.002
  done
}

# start_editor TARGET [ENV...]: the editor on TARGET in a fresh server, the
# settings given as NAME=VALUE, at its main screen.
start_editor() {
  local target=$1
  shift
  tm kill-server 2>/dev/null || true
  run=$((run + 1))
  local settings=""
  for s in "$@"; do settings+="$(printf '%q ' "$s")"; done
  tm new-session -d -s main -x 80 -y 25 "exec env TERM=tmux-256color $settings '$bin' '$target'"
  wait_for "F10:Help"
}

stop_editor() { tm kill-server 2>/dev/null || true; }

# report NAME PEER_NAME "PEER TIMES" "EDITOR TIMES": the best of each and
# the ratio editor / peer (below 1: the editor is faster).
report() {
  local p e
  p=$(min $3)
  e=$(min $4)
  awk -v n="$1" -v pn="$2" -v p="$p" -v e="$e" \
    'BEGIN { printf "%-36s %-14s %7.3f s   editor %7.3f s   ratio %5.2f\n", n, pn, p, e, e / p }'
}

# editor_text TEXT ANSWER: F8 for TEXT from sector 0, no replacement,
# ANSWER to the case question; prints the seconds from the answer to the
# status row at END (the last sector: the scan is over), then leaves the
# not-found box.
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

# rg_time ARGS... FILE: rg -c -F -a, which must find nothing; its seconds.
rg_time() {
  local t0 count
  t0=$(now)
  count=$(rg -c -F -a "$@" || true)
  local t1
  t1=$(now)
  [ -z "$count" ] || [ "$count" = 0 ] || {
    echo "rg found the pattern ($count): it must be absent" >&2
    exit 1
  }
  elapsed "$t0" "$t1"
}

