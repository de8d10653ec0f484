#!/usr/bin/env bash
# GNU screen inside a tmux pane. Once an application asks screen for mouse
# reports, screen holds a lone Esc until the next key comes: so under
# screen (its TERM and STY) the mouse stays off, Esc alone reaches the quit
# question and y ends the program with 0. DEXLON_MOUSE=1 turns the mouse on
# there; --show-keys says which.
source "$(dirname "$0")/lib.sh" "$1"
command -v screen >/dev/null || { echo "SKIP: GNU screen is not installed"; exit 77; }

head -c 4096 /dev/urandom >"$WORK/four.bin" || fail "could not make the file"
mkdir -m 700 "$WORK/screens"
start_shell tmux-256color 80 25 "SCREENDIR=$WORK/screens"

: >"$WORK/done"
run_in_shell "cd '$WORK' && screen -c /dev/null sh -c \"'$DEXLON' four.bin; echo exit=\\\$? >done\"; echo restored-\$?"
wait_for "Sector:        0 of        7" || fail "no main screen under screen"
wait_for "F10:Help" || fail "no key bar under screen"
tm send-keys -t main Escape
wait_for "Quit Dexlon?" || fail "Esc alone did not reach the quit question under screen"
tm send-keys -t main y
expect_shell_back exit

# What --show-keys says of the mouse, with and without DEXLON_MOUSE=1.
for setting in "" "DEXLON_MOUSE=1"; do
  run_in_shell "clear; screen -c /dev/null env $setting '$DEXLON' --show-keys; echo restored-\$?"
  wait_for "Last keys and clicks" || fail "no --show-keys screen under screen ($setting)"
  if [ -z "$setting" ]; then
    wait_for "Mouse: off in screen; DEXLON_MOUSE=1" || fail "--show-keys does not say the mouse is off"
  else
    wait_for "Mouse: reported by the terminal" || fail "DEXLON_MOUSE=1 did not turn the mouse on"
  fi
  # Esc twice ends it; with the mouse on, screen joins them, which ends it too.
  tm send-keys -t main Escape
  sleep 0.1
  tm send-keys -t main Escape
  wait_for "restored-0" || fail "--show-keys did not end under screen ($setting)"
done
echo "Esc under screen: ok"
