#!/usr/bin/env bash
# Stopped and continued: by SIGSTOP, which the program never sees coming,
# and by SIGTSTP, which gives the shell its terminal back first; then fg.
# The shell's text is gone (every cell is drawn again) and every mode the
# program set is back: its screen, mouse reports with motion while a button
# is held, keys read one by one as keys.
source "$(dirname "$0")/lib.sh" "$1"

modes() { tm display-message -p -t main '#{alternate_on} #{mouse_any_flag} #{mouse_button_flag}'; }

start_shell tmux-256color
run_in_shell "$DEXLON --show-keys & echo \$! >$WORK/pid; fg"
wait_for "Last keys and clicks" || fail "the --show-keys screen did not appear"
[ "$(modes)" = "1 1 1" ] || fail "full-screen modes not set: $(modes)"

for signal in STOP TSTP; do
  kill -s $signal "$(cat "$WORK/pid")"
  wait_for "Stopped" || fail "SIG$signal did not stop the program"
  if [ $signal = TSTP ]; then
    [ "$(modes)" = "0 0 0" ] || fail "SIGTSTP left the terminal as '$(modes)'"
  fi
  run_in_shell fg
  for ((i = 0; i < 200; i++)); do
    screen_text | grep -qF -e Stopped -e '$ fg' || break
    sleep 0.05
  done
  screen_text | grep -qF -e Stopped -e '$ fg' && fail "after SIG$signal and fg the shell's text stays"
  wait_for "Dexlon --show-keys" || fail "after SIG$signal and fg the title is missing"
  wait_for "Last keys and clicks" || fail "after SIG$signal and fg the screen is incomplete"
  [ "$(modes)" = "1 1 1" ] || fail "after SIG$signal and fg the modes are '$(modes)'"
  press F1 "KeyCode 315  F1"
done
end_show_keys
echo "stop and continue: ok"
