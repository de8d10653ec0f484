#!/usr/bin/env bash
# Terminals without a screen of their own for the program (the Linux
# console, vt100) get the shell's screen back blank, the shell's next lines
# at its top, not under the program's last frame. A terminal that cannot
# place the cursor (dumb), or none named at all, is refused with a line in
# the shell and exit code 1.
source "$(dirname "$0")/lib.sh" "$1"

head -c 2560 /dev/urandom >"$WORK/five.bin" || fail "could not make the file"

for term in linux vt100; do
  start_shell $term
  run_in_shell "cd '$WORK' && '$DEXLON' five.bin; echo \"code=\$?\""
  wait_for "Sector:" || fail "$term: no main screen"
  tm send-keys -t main Escape
  wait_for "Quit Dexlon?" || fail "$term: Esc did not ask to quit"
  tm send-keys -t main y
  wait_for "code=0" || fail "$term: the program did not end with code 0"
  for text in "Quit Dexlon?" "Sector:" "F1:Save" "Dexlon 7.0"; do
    screen_text | grep -qF "$text" && fail "$term: '$text' is still on the screen"
  done
  [ "$(row 1)" = "code=0" ] || fail "$term: the shell's lines do not start at the top: '$(row 1)'"

  # Ended by a signal, the program leaves the screen as blank.
  run_in_shell "clear; sh -c 'echo \$\$ >$WORK/pid; exec $DEXLON --show-keys'; echo \"code=\$?\""
  wait_for "Last keys and clicks" || fail "$term: no --show-keys screen"
  kill -TERM "$(cat "$WORK/pid")"
  wait_for "code=143" || fail "$term: SIGTERM did not end the program"
  screen_text | grep -qF "Dexlon --show-keys" && fail "$term: the screen stays after SIGTERM"
  end_session
done

for term in dumb ""; do
  start_shell "$term"
  run_in_shell "cd '$WORK' && '$DEXLON' five.bin; echo \"code=\$?\""
  wait_for "code=" || fail "TERM=$term: the program did not end"
  wait_for "Dexlon Error: the terminal cannot show a full screen (TERM=$term)." ||
    fail "TERM=$term: no refusal in the shell"
  wait_for "code=1" || fail "TERM=$term: the exit code is not 1"
  end_session
done
echo "terminals without an alternate screen: ok"
