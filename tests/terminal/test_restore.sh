#!/usr/bin/env bash
# The shell gets its terminal back on every way out: Esc Esc, the fatal
# signals, quitting at the notice of a terminal that is too small. And that
# notice gives way to the screen as soon as the terminal is large enough.
source "$(dirname "$0")/lib.sh" "$1"

start_shell tmux-256color
run_in_shell "ulimit -c 0; stty -g >$WORK/modes"
[ "$(pane_modes)" = "0 0 1" ] || fail "unexpected modes before the start: $(pane_modes)"

# check_restored CODE: the shell runs again, with the terminal modes it had,
# no alternate screen, no mouse reporting, the cursor shown.
check_restored() {
  wait_program_end || fail "the program did not end"
  run_in_shell "echo restored-\$?; stty -g | cmp -s - $WORK/modes && echo modes-kept"
  wait_for "restored-$1" || fail "no 'restored-$1' in the shell"
  wait_for "modes-kept" || fail "the terminal modes were not restored"
  [ "$(pane_modes)" = "0 0 1" ] || fail "terminal left as '$(pane_modes)' (alternate mouse cursor)"
  run_in_shell clear
  wait_for '$' || fail "no prompt after clear"
}

start_show_keys
[ "$(pane_modes)" = "1 1 0" ] || fail "full-screen modes not set: $(pane_modes)"
end_show_keys
check_restored 0

# Fatal signals: the process dies of the signal (128 + n), the terminal is
# restored first. A fault signal is checked for the restoring only: under a
# sanitizer the fault goes on to its report and ends the process its way.
for signal in TERM:143 INT:130 HUP:129 QUIT:131 SEGV:; do
  name=${signal%%:*}
  code=${signal#*:}
  run_in_shell "sh -c 'echo \$\$ >$WORK/pid; exec $DEXLON --show-keys'"
  wait_for "Dexlon --show-keys" || fail "no screen for SIG$name"
  kill -s "$name" "$(cat "$WORK/pid")"
  if [ -n "$code" ]; then
    check_restored "$code"
  else
    check_restored ""
  fi
done

# A terminal smaller than 80 x 25 gets a notice, then the screen again.
start_show_keys
tm resize-window -t main -x 70 -y 20
wait_for "needs a terminal of at least 80 x 25" || fail "no notice at 70 x 20"
wait_for "70 x 20." || fail "the notice does not tell the size"
tm resize-window -t main -x 80 -y 25
wait_for "Dexlon --show-keys" || fail "the screen did not come back at 80 x 25"
press F1 "KeyCode 315  F1"
tm resize-window -t main -x 79 -y 25
wait_for "press Ctrl-C to quit" || fail "no notice at 79 x 25"
tm send-keys -t main F2 a C-c
wait_program_end || fail "Ctrl-C at the notice did not end the program"
tm resize-window -t main -x 80 -y 25
wait_for "Dexlon: stopped; the terminal was smaller than 80 x 25." ||
  fail "no line in the shell after quitting at the notice"
check_restored 1
echo "restore: ok"
