# Sourced by the benchmarks: the clock, the best of several times, and the
# wait for a text on the editor's tmux pane (the script defines tm, its
# tmux, and names the session main).
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f\n", b - a }'; }
min() { printf '%s\n' "$@" | sort -g | head -1; }

# Until the pane shows TEXT, looking every 2 ms (for at most WAIT_SECONDS,
# 60 unless set).
wait_for() {
  local deadline=$(($(date +%s) + ${WAIT_SECONDS:-60}))
  until tm capture-pane -p -t main | grep -qF -- "$1"; do
    if [ "$(date +%s)" -ge "$deadline" ]; then
      echo "no '$1' on the screen:" >&2
      tm capture-pane -p -t main >&2
      exit 1
    fi
    sleep 0.002
  done
}
