# Shared by the terminal tests (sourced, not run): a private tmux server
# named by $server, reading the screen of its pane "main", and waiting for
# text to appear or go. The caller sets `server` first.

tm() { tmux -L "$server" -f /dev/null "$@"; }
screen() { tm capture-pane -p -t main; }
fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  screen || true
  exit 1
}
# Waits (at most about 5 s) until the screen holds the text.
wait_for() {
  for _ in $(seq 1 100); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.05
  done
  fail "no '$1' on the screen"
}
# Waits until row $1 of the screen holds the text $2. The terminal may show
# a screen half-updated: every check waits for what it expects.
wait_row() {
  for _ in $(seq 1 100); do
    [[ "$(screen | sed -n "$1p")" == *"$2"* ]] && return 0
    sleep 0.05
  done
  fail "no '$2' on row $1"
}
wait_gone() {
  for _ in $(seq 1 100); do
    if ! screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.05
  done
  fail "'$1' stays on the screen"
}
