#!/usr/bin/env bash
# The customization screen in a real terminal, on a copy of the program
# that rewrites itself: /I with DEXLON unset (so the running executable is
# the one saved), one colour and one option changed, S. Only the record's
# bytes of the copy differ from the build's; the copy's next start shows
# the new colour and the numbers in hex.
source "$(dirname "$0")/lib.sh" "$1"
here=$(dirname "$0")

cell() { tm capture-pane -peN -t main | perl "$here/cells.pl" "$@"; }
check_cell() {
  local got
  for ((try = 0; try < 20; try++)); do
    got=$(cell "$1,$2")
    [ "$got" = "$3" ] && return 0
    sleep 0.05
  done
  fail "$4: row $1 col $2 is \"$got\", expected \"$3\""
}

mkdir "$WORK/bin"
cp "$DEXLON" "$WORK/bin/dexlon" || fail "could not copy the program"
python3 -c "import sys; sys.stdout.buffer.write(bytes(i % 251 for i in range(5 * 512)))" \
  >"$WORK/five.bin" || fail "could not make the file"

start_shell tmux-256color
: >"$WORK/done"
run_in_shell "cd '$WORK' && bin/dexlon /I; echo \"exit=\$?\" >done; echo restored-\$?"
wait_for "Customization for Dexlon 7.0" || fail "/I did not show the customization screen"
wait_for "Cursor in Edit mode (**)" || fail "the screen stayed incomplete"

# Option 3, "Display Values in Hex?", to Yes.
tm send-keys -t main Down Down y
wait_row 6 "Display Values in Hex?      Yes" || fail "y did not set option 3"
# Role 1, "Filename Display", from 4Fh one column left in the picker: 4Eh,
# yellow (the terminal's 11) on red (1).
tm send-keys -t main Down Down Enter
wait_for "Pick a Color" || fail "Enter did not open the picker"
tm send-keys -t main Left Enter
check_cell 8 5 "fg 11 bg 1 'F'" "the label in the picked colour"
tm send-keys -t main Escape
wait_for "Choose One:" || fail "Esc did not ask what to do"
tm send-keys -t main s
wait_for "restored-0" || fail "the shell did not get the terminal back after S"
grep -qx "exit=0" "$WORK/done" || fail "exit code: $(cat "$WORK/done")"

# Two bytes changed, both in the record; the file is whole, no leftovers.
changed=$(cmp -l "$DEXLON" "$WORK/bin/dexlon" | wc -l)
[ "$changed" = 2 ] || fail "$changed bytes differ from the build, expected 2"
[ "$(stat -c %s "$DEXLON")" = "$(stat -c %s "$WORK/bin/dexlon")" ] || fail "the size changed"
[ -x "$WORK/bin/dexlon" ] || fail "the copy is no longer executable"
ls "$WORK/bin" | grep -q dexlon-save && fail "a temporary file was left behind"

# The next start of the copy: the name in the new colour, numbers in hex.
run_in_shell "clear; bin/dexlon five.bin; echo \"exit=\$?\" >done; echo ended-\$?"
wait_for "Sector: 00000000 of 00000004" || fail "the stored option did not take effect"
check_cell 2 5 "fg 11 bg 1 'F'" "the name in the stored colour"
quit_by_question
wait_for "ended-0" || fail "the copy did not end"
echo "customization in tmux: ok"
