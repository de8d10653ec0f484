#!/usr/bin/env bash
# Bytes as a slow or noisy link delivers them: stray bytes that start no
# character, a character whose bytes come one by one, a character split
# across two reads. None of them ends the program, and every whole
# character arrives. Only a terminal that is really gone ends it, as a
# hang-up, even where hang-ups are ignored.
source "$(dirname "$0")/lib.sh" "$1"

start_shell tmux-256color
start_show_keys

# Three lone FFh bytes, a while apart: nothing arrives, the program reads on.
for _ in 1 2 3; do
  tm send-keys -t main -H FF
  sleep 0.3
done
press a "KeyCode 97  'a'"

# The light shade (E2 96 91) a byte at a time.
for byte in E2 96 91; do
  tm send-keys -t main -H "$byte"
  sleep 0.1
done
expect_event "char B0h  KeyCode 176"

# e acute (C3 A9) split across two reads, between two plain keys.
tm send-keys -t main -l a
tm send-keys -t main -H C3
sleep 0.1
tm send-keys -t main -H A9
tm send-keys -t main -l b
expect_event "KeyCode 97  'a'"
expect_event "char 82h  KeyCode 130"
expect_event "KeyCode 98  'b'"
end_show_keys
end_session

# The terminal goes away under a program whose starter ignores hang-ups: it
# ends all the same, with the hang-up's exit code.
start_shell tmux-256color
run_in_shell "sh -c 'trap \"\" HUP; $DEXLON --show-keys; echo \$? >$WORK/code'"
wait_for "Last keys and clicks" || fail "the --show-keys screen did not appear"
tm kill-session -t main
for ((i = 0; i < 200; i++)); do
  [ -s "$WORK/code" ] && break
  sleep 0.05
done
code=$(cat "$WORK/code" 2>/dev/null)
[ "$code" = 129 ] || {
  echo "FAIL: after the hang-up the exit code was '$code', expected 129"
  exit 1
}
echo "input bytes: ok"
