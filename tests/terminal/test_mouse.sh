#!/usr/bin/env bash
# Clicks sent as raw mouse reports, in the form the pane's terminfo names in
# kmous: X10 (ESC [ M and three bytes) for tmux-256color and screen-256color,
# SGR (ESC [ < b;x;y M/m) for xterm-256color. A press and its release sent
# in one go must still reach the program as a click; the wheel is Up and
# Down.
source "$(dirname "$0")/lib.sh" "$1"

x10_click() { tm send-keys -t main -l "$(x10 "$1" "$2" "$3")$(x10 3 "$2" "$3")"; }
sgr_click() { tm send-keys -t main -l "$(printf '\e[<%d;%d;%dM\e[<%d;%d;%dm' "$1" "$2" "$3" "$1" "$2" "$3")"; }

zone="Click  row 16  col 45  buttons 1  offset 2488  KeyCode 315"
nowhere="Click  row 3  col 5  buttons 1  offset 328  KeyCode -1"
right="Click  row 3  col 5  buttons 2  offset 328  KeyCode -2"

for term in tmux-256color screen-256color; do
  start_shell $term
  start_show_keys
  wait_for "Mouse: reported by the terminal" || fail "$term: no mouse"
  x10_click 0 45 16
  expect_event "$zone"
  x10_click 0 5 3
  expect_event "$nowhere"
  x10_click 2 5 3
  expect_event "$right"
  end_show_keys
  end_session
done

start_shell xterm-256color
start_show_keys
sgr_click 0 45 16
expect_event "$zone"
sgr_click 2 5 3
expect_event "$right"
end_show_keys
end_session

# Both buttons pressed in one terminal write (both reports in one read) are
# a click of both, as when they come apart: the Alt command on a key-bar
# label, Esc in the file selector.
both_at_once() { tm send-keys -t main -l "$(x10 0 "$1" "$2")$(x10 2 "$1" "$2")$(x10 3 "$1" "$2")"; }
start_shell tmux-256color
start_show_keys
both_at_once 5 3
expect_event "Click  row 3  col 5  buttons 1  offset 328  KeyCode -3"
end_show_keys
printf '\x01\x7f' >"$WORK/chord.bin"
truncate -s 1024 "$WORK/chord.bin"
run_in_shell "$DEXLON chord.bin; echo restored-\$?"
wait_for "Sector:        0 of        1" || fail "chord.bin did not open"
both_at_once 53 25
# International characters (Alt-F7): 7Fh as its glyph, 01h still a dot.
wait_row 3 " .⌂" || fail "both buttons on the F7 label at once did not give Alt-F7: '$(row 3)'"
[[ "$(row 2)" == *"Sector:        0 of        1"* ]] || fail "Shift-F7 came instead: '$(row 2)'"
tm send-keys -t main F5
wait_for "Enter file/disk (" || fail "F5 did not ask for another target"
tm send-keys -t main F2
wait_for "Exit directory" || fail "F2 did not open the file selector"
both_at_once 50 6
wait_gone "Exit directory" || fail "both buttons at once did not leave the file selector"
wait_for "Enter file/disk (" || fail "the prompt did not come back"
tm send-keys -t main Escape
expect_shell_back
end_session

# A larger terminal shows the screen centred and translates the clicks.
start_shell tmux-256color 100 31
start_show_keys
[[ "$(row 4)" == "           Dexlon --show-keys"* ]] || fail "the screen is not centred: '$(row 4)'"
LOG_ROW=28
x10_click 0 55 19
expect_event "$zone"
end_show_keys
end_session

# The wheel is Up and Down, in either form of report (X10 and SGR give it
# as buttons 64 and 65: a press, never a release).
wheel_case() {
  start_shell "$1"
  start_show_keys
  tm send-keys -t main -l "$2"
  expect_event "KeyCode 328  Up"
  tm send-keys -t main -l "$3"
  expect_event "KeyCode 336  Down"
  end_show_keys
  end_session
}
wheel_case tmux-256color "$(x10 64 40 12)" "$(x10 65 40 12)"
wheel_case xterm-256color "$(printf '\e[<64;40;12M')" "$(printf '\e[<65;40;12M')"

# SGR reports reach past column 223, where X10's one-byte coordinates end:
# in a terminal 400 wide the screen stands at columns 161 to 240.
start_shell xterm-256color 400 25
start_show_keys
sgr_click 0 230 16
expect_event "Click  row 16  col 70  buttons 1  offset 2538  KeyCode -1"
end_show_keys
end_session

# DEXLON_MOUSE=0 leaves the mouse to the terminal.
start_shell tmux-256color 80 25 DEXLON_MOUSE=0
start_show_keys
wait_for "Mouse: none" || fail "DEXLON_MOUSE=0 still found a mouse"
[ "$(tm display-message -p -t main '#{mouse_any_flag}')" = 0 ] || fail "mouse reporting is on"
end_show_keys
echo "mouse: ok"
