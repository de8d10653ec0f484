#!/usr/bin/env bash
# The cursor shows where the program shows it, in every terminal family the
# tests cover: at the quit question, right after "Quit Dexlon? " (row 14,
# column 37), and hidden again once the question is answered.
source "$(dirname "$0")/lib.sh" "$1"

head -c 2560 /dev/urandom >"$WORK/five.bin" || fail "could not make the file"

# The cursor as tmux has it: shown (1 or 0), then its 0-based row and column.
cursor() { tm display-message -p -t main '#{cursor_flag} #{cursor_y} #{cursor_x}'; }
wait_cursor() {
  for ((i = 0; i < 100; i++)); do
    [[ "$(cursor)" == $1 ]] && return 0
    sleep 0.05
  done
  return 1
}

for term in tmux-256color screen-256color xterm-256color; do
  start_shell $term
  run_in_shell "cd '$WORK' && '$DEXLON' five.bin"
  wait_for "Sector:" || fail "$term: no main screen"
  wait_cursor "0 *" || fail "$term: the cursor shows on the main screen: $(cursor)"
  tm send-keys -t main Escape
  wait_for "Quit Dexlon?" || fail "$term: Esc did not ask to quit"
  wait_cursor "1 13 36" || fail "$term: no cursor after the question: $(cursor)"
  tm send-keys -t main n
  wait_cursor "0 *" || fail "$term: the cursor stays after the answer: $(cursor)"
  tm send-keys -t main Escape
  wait_for "Quit Dexlon?" || fail "$term: Esc did not ask to quit again"
  wait_cursor "1 13 36" || fail "$term: no cursor at the second question: $(cursor)"
  tm send-keys -t main y
  wait_program_end || fail "$term: the program did not end"
  end_session
done
echo "cursor: ok"
