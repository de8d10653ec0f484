#!/usr/bin/env bash
# The real executable in a private tmux server at 80 x 25, started without a
# target: a name typed at the prompt opens its main screen; F2 opens the
# file selector, the arrows and Enter walk into a subdirectory and choose a
# file; Esc at the prompt ends the program with exit code 0 and the shell
# restored.
source "$(dirname "$0")/lib.sh" "$1"

# Runs the editor without arguments in the pane's shell; `done` receives its
# exit code, and the shell echoes a marker once it has the terminal back.
start_editor() {
  : >"$WORK/done"
  run_in_shell "clear; '$DEXLON'; echo \"exit=\$?\" >'$WORK/done'; echo restored-$1"
  wait_for "Enter file/disk (Esc:exit F2:dir):" || fail "no start-up prompt"
}
quit_editor() {
  quit_by_question
}
expect_ended() {
  wait_for "restored-$1" || fail "the shell did not get the terminal back"
  grep -qx "exit=0" "$WORK/done" || fail "exit code: $(cat "$WORK/done")"
  screen_text | grep -qF "Enter file/disk" && fail "the start-up screen is still shown"
  screen_text | grep -qF "Dexlon 7.0" && fail "the editor's screen is still shown"
  return 0
}

mkdir -p "$WORK/work/Sub" || fail "could not make the directories"
head -c 2560 /dev/zero >"$WORK/work/five.bin" || fail "could not make five.bin"
head -c 1024 /dev/zero >"$WORK/work/Sub/Inner.bin" || fail "could not make Inner.bin"

start_shell tmux-256color
run_in_shell "cd '$WORK/work'"

# A typed name.
start_editor 1
tm send-keys -t main -l "five.bin"
tm send-keys -t main Enter
wait_for "FIVE.BIN" || fail "the typed name did not open the file"
wait_for "Sector:        0 of        4" || fail "not at the first of five sectors"
quit_editor
expect_ended 1

# The file selector: <..>, <SUB>, FIVE.BIN; into SUB, then its file.
start_editor 2
tm send-keys -t main F2
wait_for "<SUB>" || fail "the selector does not list the subdirectory"
wait_for "FIVE.BIN" || fail "the selector does not list the file"
tm send-keys -t main Down Enter
wait_for "INNER.BIN" || fail "Enter on <SUB> did not list its file"
wait_gone "<SUB>" || fail "still listing the first directory"
tm send-keys -t main Down Enter
wait_for "Sector:        0 of        1" || fail "the chosen file did not open"
wait_for "INNER.BIN" || fail "the main screen does not name the chosen file"
quit_editor
expect_ended 2

# Esc at the prompt ends the program at once.
start_editor 3
tm send-keys -t main Escape
expect_ended 3
# The marker is worked out by the shell, so the typed line cannot pass for it.
run_in_shell 'echo shell-$((40 + 2))'
wait_for "shell-42" || fail "the shell does not run commands"
echo "start-up screen in tmux: ok"
