#!/usr/bin/env bash
# A block device has no holes to ask for: a loop device over a sparse
# 100 GiB image is read in large runs. In a private tmux server: the search
# counts on the status row and a key stops it at once, the editor idle while
# the message waits; Ctrl-PgDn shows "Looking for data" with its speed and
# the status row counting, and a key stops it where it got to.
source "$(dirname "$0")/lib.sh" "$1"

if [ "$(id -u)" != 0 ] || ! command -v losetup >/dev/null; then
  echo "skipped: loop devices need root and losetup"
  exit 77
fi
truncate -s 100G "$WORK/sparse.img" || fail "could not make the sparse image"
LOOP=$(losetup -f --show -r "$WORK/sparse.img" 2>/dev/null) || {
  echo "skipped: no loop device could be attached"
  exit 77
}
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null; losetup -d "$LOOP"; rm -rf "$WORK"' EXIT

start_editor() {
  run_in_shell "cd '$WORK' && '$DEXLON' $1 /R; echo restored-\$?"
  wait_for "F10:Help" || fail "the editor did not start on $1"
}
quit_editor() {
  quit_by_question
  expect_shell_back
}
# Until the status row counts past sector 0.
wait_counting() {
  for ((i = 0; i < 200; i++)); do
    row 2 | grep -qE "Sector: +[1-9][0-9]* of 209715199" && return 0
    sleep 0.05
  done
  return 1
}
editor_pid() { pgrep -P "$(tm list-panes -t main -F '#{pane_pid}')" dexlon || true; }

start_shell tmux-256color
start_editor "$LOOP"
wait_for "of 209715199" || fail "the loop device did not open"
tm send-keys -t main F8
wait_for "Enter text to find:" || fail "F8 did not open its dialog"
tm send-keys -t main -l absent
tm send-keys -t main Enter Enter Enter
wait_for "Ignore UPPER/lower case?" || fail "no case question"
tm send-keys -t main n
wait_counting || fail "the status row did not count the sectors of the search"
editor=$(editor_pid)
tm send-keys -t main x
wait_for "Search ABORTED.  Press any key:" 40 || fail "a key did not stop the search at once"
if [ -n "$editor" ]; then
  state=$(awk '{ print $3 }' "/proc/$editor/stat")
  [ "$state" = S ] || fail "the editor is not idle while the message waits (state $state)"
fi
tm send-keys -t main Space
wait_for "Sector:        0 of 209715199" || fail "not back at the sector of the command"

tm send-keys -t main C-NPage
wait_for "Looking for data" 100 || fail "Ctrl-PgDn showed no progress window"
wait_for " MB/s" 100 || fail "the window shows no speed"
wait_counting || fail "the status row did not count the sectors of the walk"
tm send-keys -t main x
wait_for "Stopped: " 40 || fail "a key did not stop the walk"
stopped=$(row 2 | sed -nE 's/.*Sector: +([0-9]+) of.*/\1/p')
[ -n "$stopped" ] && [ "$stopped" -gt 0 ] || fail "the walk did not stay where it stopped"
quit_editor
echo "read-scan of a loop device: ok"
