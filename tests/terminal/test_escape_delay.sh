#!/usr/bin/env bash
# A function key split on a slow link: in edit mode, ESC, 60 ms, then "OS"
# (F4 in SS3 form). It must be F4 (the write question, the edit kept), not
# Esc, which would throw the edit away. With ESCDELAY=10 the program takes
# the user's setting: the same split is Esc and edit mode ends.
source "$(dirname "$0")/lib.sh" "$1"

python3 -c "import sys; sys.stdout.buffer.write(bytes(i % 251 for i in range(512)))" \
  >"$WORK/orig.bin" || fail "could not make the file"
cp "$WORK/orig.bin" "$WORK/t.bin"

# The gap is timed by the tmux server itself (run-shell -d), not by two
# clients started one after the other: on a loaded machine starting a
# client can take longer than the whole escape delay.
split_f4() {
  tm send-keys -t main Escape \; run-shell -d 0.06 -C 'send-keys -t main -l OS'
}

start_shell tmux-256color
run_in_shell "cd '$WORK' && '$DEXLON' t.bin; echo restored-\$?"
wait_for "Sector:        0 of        0" || fail "the file did not open"
tm send-keys -t main F3
wait_for "Tab:Hex" || fail "F3 did not enter edit mode"
tm send-keys -t main 5 5
wait_for "Abs.:        1  Sector:    1" || fail "the digits were not typed"
split_f4
wait_for "WRITE the Sector" || fail "a split F4 was not F4"
tm send-keys -t main y
wait_for "F1:Save" || fail "edit mode did not end after the write"
quit_by_question
expect_shell_back
[ "$(head -c 1 "$WORK/t.bin" | od -An -tx1 | tr -d ' ')" = 55 ] || fail "the edit was not written"

tm send-keys -t main clear Enter
run_in_shell "cd '$WORK' && ESCDELAY=10 '$DEXLON' t.bin; echo second-\$?"
wait_for "Sector:        0 of        0" || fail "the file did not open again"
tm send-keys -t main F3
wait_for "Tab:Hex" || fail "F3 did not enter edit mode again"
tm send-keys -t main 6 6
wait_for "Abs.:        1  Sector:    1" || fail "the digits were not typed again"
split_f4
wait_for "F1:Save" || fail "with ESCDELAY=10 the split key was not Esc"
screen_text | grep -q "WRITE the Sector" && fail "ESCDELAY=10 was not taken"
quit_by_question
wait_for "second-0" || fail "the shell did not get the terminal back"
[ "$(head -c 1 "$WORK/t.bin" | od -An -tx1 | tr -d ' ')" = 55 ] || fail "Esc wrote the edit"
echo "PASS"
