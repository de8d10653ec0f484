#!/usr/bin/env bash
# The real executable in a private tmux server at 80 x 25, started without a
# target: a name typed at the prompt opens its main screen; F2 opens the
# file selector, the arrows and Enter walk into a subdirectory and choose a
# file; Esc at the prompt ends the program with exit code 0 and the shell
# restored.
set -euo pipefail
bin=$(realpath "$1")
server=dexlon-start$$
dir=$(mktemp -d)
trap 'tmux -L "$server" kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT

source "$(dirname "$0")/tmux_session.sh"

# Runs the editor without arguments in the pane's shell; `done` receives its
# exit code, and the shell echoes a marker once it has the terminal back.
start_editor() {
  : >"$dir/done"
  tm send-keys -t main "clear; '$bin'; echo \"exit=\$?\" >'$dir/done'; echo restored-$1" Enter
  wait_for "Enter file/disk (Esc:exit F2:dir):"
}
quit_editor() {
  tm send-keys -t main Escape
  wait_for "Quit Dexlon?"
  tm send-keys -t main y
}
expect_ended() {
  wait_for "restored-$1"
  grep -qx "exit=0" "$dir/done" || fail "exit code: $(cat "$dir/done")"
  screen | grep -qF "Enter file/disk" && fail "the start-up screen is still shown"
  screen | grep -qF "Dexlon 7.0" && fail "the editor's screen is still shown"
  return 0
}

mkdir -p "$dir/work/Sub"
head -c 2560 /dev/zero >"$dir/work/five.bin"
head -c 1024 /dev/zero >"$dir/work/Sub/Inner.bin"

tm new-session -d -s main -x 80 -y 25 -c "$dir/work" \
  "env -u TMUX TERM=tmux-256color bash --norc --noprofile"
tm set-option -t main status off >/dev/null

# A typed name.
start_editor 1
tm send-keys -t main -l "five.bin"
tm send-keys -t main Enter
wait_for "FIVE.BIN"
wait_for "Sector:        0 of        4"
quit_editor
expect_ended 1

# The file selector: <..>, <SUB>, FIVE.BIN; into SUB, then its file.
start_editor 2
tm send-keys -t main F2
wait_for "<SUB>"
wait_for "FIVE.BIN"
tm send-keys -t main Down Enter
wait_for "INNER.BIN"
screen | grep -qF "<SUB>" && fail "still listing the first directory"
tm send-keys -t main Down Enter
wait_for "Sector:        0 of        1"
wait_for "INNER.BIN"
quit_editor
expect_ended 2

# Esc at the prompt ends the program at once.
start_editor 3
tm send-keys -t main Escape
expect_ended 3
tm send-keys -t main "echo shell-alive" Enter
wait_for "shell-alive"
echo "start-up screen in tmux: ok"
